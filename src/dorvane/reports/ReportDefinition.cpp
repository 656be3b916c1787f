#include "reports/ReportDefinition.h"

#include <cmath>

namespace reports {

int FittedTextWidth(qsizetype characters, double fontSize) {
    const double charWidth = fontSize * kUnitsPerInch / 72.0 * 0.62;
    return int(std::ceil(double(characters) * charWidth)) + 6;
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
