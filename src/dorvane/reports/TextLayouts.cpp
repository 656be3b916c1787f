#include "reports/TextLayouts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace reports {

namespace {

// The timesheet review of 31,000 rows has 2,400 distinct texts; a layout with its glyphs takes
// about 3 KB, so this many stay within some 25 MB however many distinct texts a report has.
constexpr size_t kMostKept = 8000;

bool cacheable(const QPainter& p, const QString& text, const QFont& font) {
    if (text.isEmpty() || font.underline() || p.layoutDirection() == Qt::RightToLeft ||
        text.front().isSpace() || text.back().isSpace())
        return false;
    for (const QChar c : text)
        if (c == '\t' || c == '\n' || c == '\r' || c == QChar(0x9c))
            return false;
    return true;
}

double horizontalOffset(int flags, double available, double width) {
    if (flags & Qt::AlignRight)
        return available - width;
    if (flags & Qt::AlignHCenter)
        return (available - width) / 2;
    return 0;
}

double verticalOffset(int flags, double available, double height) {
    if (flags & Qt::AlignBottom)
        return available - height;
    if (flags & Qt::AlignVCenter)
        return (available - height) / 2;
    return 0;
}

// The glyphs' outlines, measured at 64 times the size: at the size of the text their bounds
// are rounded to whole pixels.
QRectF inkOf(const QTextLayout& layout) {
    constexpr double kFine = 64;
    QRectF ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QRawFont font = run.rawFont();
        font.setPixelSize(font.pixelSize() * kFine);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF r = font.boundingRect(glyphs[i]);
            ink |= QRectF(r.topLeft() / kFine, r.size() / kFine).translated(positions[i]);
        }
    }
    return ink;
}

// drawText clips a text whose lines reach outside its rectangle. A clip that cuts no ink
// changes nothing on paper but costs a painter state and a clip path in a PDF: when the ink
// is inside the rectangle with a device pixel to spare, it is left out.
bool inkInside(const QRectF& ink, const QRectF& r, const QPainter& p) {
    if (ink.isNull())
        return false;
    const double pixel = 1 / std::max(std::abs(p.transform().m11()), 1e-6);
    return r.contains(ink.adjusted(-pixel, -pixel, pixel, pixel));
}

} // namespace

size_t TextLayouts::KeyHash::operator()(const Key& k) const {
    return qHashMulti(0, k.text, k.font, k.width, k.height, k.flags);
}

TextLayouts::TextLayouts() = default;
TextLayouts::~TextLayouts() = default;

void TextLayouts::draw(QPainter& p, const QRectF& r, int flags, const QString& text,
                       const QFont& font) {
    if (!cacheable(p, text, font))
        return p.drawText(r, flags, text);
    const Layout& laid = layoutOf({text, &font, r.width(), r.height(), flags}, p);
    const double yoff = verticalOffset(flags, r.height(), laid.height);
    const QPointF origin(r.x() + horizontalOffset(flags, r.width(), laid.width), r.y() + yoff);
    const bool clip = !r.contains(QRectF(origin, QSizeF(laid.width, laid.height))) &&
                      !inkInside(laid.ink.translated(origin), r, p);
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < laid.layout.lineCount(); ++i) {
        const QTextLine line = laid.layout.lineAt(i);
        line.draw(&p, QPointF(r.x() + horizontalOffset(flags, r.width(), line.horizontalAdvance()),
                              r.y() + yoff));
    }
    if (clip)
        p.restore();
}

// Lines below one another, as many as reach the rectangle's height, placed as drawText places
// them.
const TextLayouts::Layout& TextLayouts::layoutOf(Key key, const QPainter& p) {
    const auto found = layouts.find(key);
    if (found != layouts.end())
        return *found->second;
    if (layouts.size() >= kMostKept)
        layouts.clear();
    auto laid = std::make_unique<Layout>();
    QTextLayout& layout = laid->layout;
    layout.setText(key.text);
    layout.setFont(p.font());
    QTextOption option;
    option.setTextDirection(p.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double lineWidth = key.flags & Qt::TextWordWrap ? qMax(0.0, key.width) : 0x01000000;
    const double leading = QFontMetricsF(p.font()).leading();
    laid->height = -leading;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        laid->height = std::ceil(laid->height + leading);
        line.setPosition(QPointF(0, laid->height));
        laid->height += line.ascent() + line.descent(); // not rounded up as height() is
        laid->width = qMax(laid->width, line.naturalTextWidth());
        if (laid->height >= key.height)
            break;
    }
    layout.endLayout();
    if (layout.lineCount() == 1)
        laid->ink = inkOf(layout);
    return *layouts.emplace(std::move(key), std::move(laid)).first->second;
}

} // namespace reports
