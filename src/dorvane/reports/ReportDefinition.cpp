#include "reports/ReportDefinition.h"

#include <cmath>

namespace reports {

namespace {

// Advance of a character in the reports' sans-serif face, in em, by kind of letter.
double advance(QChar c) {
    static const QString narrow = QStringLiteral(" .,:;'!|iljıIJ");
    static const QString slim = QStringLiteral("frt()-/");
    static const QString wide = QStringLiteral("mwMW");
    if (narrow.contains(c))
        return 0.32;
    if (slim.contains(c))
        return 0.42;
    if (wide.contains(c))
        return 1.0;
    if (c.isUpper())
        return 0.78;
    return 0.64; // small letters and digits
}

// Both sides of a text keep the painter's padding, plus a unit for the frame line.
constexpr int kSidesWidth = 2 * (4 + 1);

} // namespace

int FittedTextWidth(const QString& text, double fontSize) {
    double ems = 0;
    for (const QChar c : text)
        ems += advance(c);
    return int(std::ceil(ems * fontSize * kUnitsPerInch / 72.0)) + kSidesWidth;
}

Band& ReportDefinition::addBand(BandKind kind, double height, const QString& group) {
    Band& b = bands.emplace_back();
    b.kind = kind;
    b.height = height;
    b.group = group;
    return b;
}

Item TextItem(double x, double y, double w, double h, const QString& text, Align align) {
    Item i;
    i.x = x, i.y = y, i.w = w, i.h = h;
    i.text = text;
    i.align = align;
    return i;
}

Item FieldItem(double x, double y, double w, double h, const QString& expr, Align align,
               const QString& mask) {
    Item i = TextItem(x, y, w, h, {}, align);
    i.expr = expr;
    i.mask = mask;
    return i;
}

Item LineItem(double x1, double y1, double x2, double y2, double width) {
    Item i;
    i.kind = ItemKind::Line;
    i.x = x1, i.y = y1, i.w = x2 - x1, i.h = y2 - y1;
    i.lineWidth = width;
    return i;
}

} // namespace reports
