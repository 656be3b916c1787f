#include "reports/ReportPainter.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace reports {

namespace {

constexpr double kTextPadding = 4; // units between a frame and its text
constexpr double kPenPerLineWidth = 0.6;

QFont fontFor(const FontSpec& style, const QPaintDevice* device) {
    QFont font(style.family);
    // The painter is scaled to units; a point size is turned into device pixels by the
    // device's resolution, so it is corrected to keep its size on paper.
    const double dpi = device ? device->logicalDpiY() : kUnitsPerInch;
    font.setPointSizeF(style.size * kUnitsPerInch / dpi);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

// Making a QFont costs more than painting a short text. The items printed from one template
// item share one style, and styles of equal value share one font.
class FontCache {
public:
    const QFont* fontOf(const FontSpec* style, const QPaintDevice* device) {
        if (style == lastStyle)
            return lastFont;
        lastStyle = style;
        for (const auto& [spec, font] : fonts)
            if (spec == *style)
                return lastFont = font.get();
        fonts.emplace_back(*style, std::make_unique<QFont>(fontFor(*style, device)));
        return lastFont = fonts.back().second.get();
    }

private:
    std::vector<std::pair<FontSpec, std::unique_ptr<QFont>>> fonts;
    const FontSpec* lastStyle = nullptr;
    const QFont* lastFont = nullptr;
};

int alignmentFlags(const DrawItem& d) {
    int flags = Qt::AlignVCenter;
    switch (d.align) {
    case Align::Left:
        flags |= Qt::AlignLeft;
        break;
    case Align::Right:
        flags |= Qt::AlignRight;
        break;
    case Align::Center:
        flags |= Qt::AlignHCenter;
        break;
    }
    if (d.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// QPainter::drawText(rect, flags, text) lays the text out anew on every call, and a long report
// prints the same few hundred texts (times, days, zeros) tens of thousands of times: laying
// them out costs more than drawing them. This keeps the layout of each text, made and placed
// as drawText makes and places it, and draws it again. Texts whose layout drawText changes
// before it lays them out (tabs, line breaks, spaces at either end) and underlined fonts are
// left to drawText.
class TextLayouts {
public:
    // Draws as painter.drawText(r, flags, text) would, in the painter's font, which is font.
    void draw(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont* font) {
        if (!cacheable(text, *font))
            return p.drawText(r, flags, text);
        const Layout& laid = layoutOf({text, font, r.width(), r.height(), flags}, p);
        const double yoff = (r.height() - laid.height) / 2;
        const QPointF origin(r.x() + horizontalOffset(flags, r.width(), laid.width), r.y() + yoff);
        const bool clip = !r.contains(QRectF(origin, QSizeF(laid.width, laid.height))) &&
                          !inkInside(laid, origin, r, p);
        if (clip) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        for (int i = 0; i < laid.layout.lineCount(); ++i) {
            const QTextLine line = laid.layout.lineAt(i);
            line.draw(&p,
                      QPointF(r.x() + horizontalOffset(flags, r.width(), line.horizontalAdvance()),
                              r.y() + yoff));
        }
        if (clip)
            p.restore();
    }

private:
    struct Key {
        QString text;
        const QFont* font;
        double width, height;
        int flags;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return qHashMulti(0, k.text, k.font, k.width, k.height, k.flags);
        }
    };
    struct Layout {
        QTextLayout layout;
        double width = 0, height = 0;
        QRectF ink; // of a text of one line; null for more
    };

    // drawText clips a text whose lines reach outside its rectangle. A clip that cuts no ink
    // changes nothing on paper but costs a painter state and a clip path in the PDF: when the
    // ink is inside the rectangle with a device pixel to spare, it is left out.
    static bool inkInside(const Layout& laid, const QPointF& origin, const QRectF& r,
                          const QPainter& p) {
        if (laid.ink.isNull())
            return false;
        const double pixel = 1 / std::max(std::abs(p.transform().m11()), 1e-6);
        return r.contains(laid.ink.translated(origin).adjusted(-pixel, -pixel, pixel, pixel));
    }

    // A report has a few thousand distinct texts; a page of a large one, many more.
    static constexpr size_t kMostKept = 50000;

    static bool cacheable(const QString& text, const QFont& font) {
        if (text.isEmpty() || font.underline() || text.front().isSpace() || text.back().isSpace())
            return false;
        for (const QChar c : text)
            if (c == '\t' || c == '\n' || c == '\r' || c == QChar(0x9c))
                return false;
        return true;
    }

    static double horizontalOffset(int flags, double available, double width) {
        if (flags & Qt::AlignRight)
            return available - width;
        if (flags & Qt::AlignHCenter)
            return (available - width) / 2;
        return 0;
    }

    const Layout& layoutOf(Key key, const QPainter& p) {
        const auto found = layouts.find(key);
        if (found != layouts.end())
            return *found->second;
        if (layouts.size() >= kMostKept)
            layouts.clear();
        auto laid = std::make_unique<Layout>();
        layOut(*laid, key, p);
        return *layouts.emplace(std::move(key), std::move(laid)).first->second;
    }

    // The glyphs' outlines, measured at 64 times the size: at the size of the text their
    // bounds are rounded to whole pixels.
    static QRectF inkOf(const QTextLayout& layout) {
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

    // Lines below one another, as many as reach the rectangle's height.
    static void layOut(Layout& laid, const Key& key, const QPainter& p) {
        const QFont& font = p.font();
        QTextLayout& layout = laid.layout;
        layout.setText(key.text);
        layout.setFont(font);
        QTextOption option;
        option.setTextDirection(p.layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const double lineWidth = key.flags & Qt::TextWordWrap ? qMax(0.0, key.width) : 0x01000000;
        const double leading = QFontMetricsF(font).leading();
        laid.height = -leading;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            laid.height = std::ceil(laid.height + leading);
            line.setPosition(QPointF(0, laid.height));
            laid.height += line.ascent() + line.descent(); // not rounded up as height() is
            laid.width = qMax(laid.width, line.naturalTextWidth());
            if (laid.height >= key.height)
                break;
        }
        layout.endLayout();
        if (layout.lineCount() == 1)
            laid.ink = inkOf(layout);
    }

    std::unordered_map<Key, std::unique_ptr<Layout>, KeyHash> layouts;
};

// What a page's painting keeps from item to item.
struct PaintCaches {
    FontCache fonts;
    TextLayouts texts;
    const QFont* painterFont = nullptr; // the font the painter has now, if one of fonts
};

// Frames and lines are drawn with a pen of the item's line width, texts with one of the font's
// colour; the painter is given a pen only when an item needs it.
void setLinePen(QPainter& p, const DrawItem& d) {
    p.setPen(QPen(Qt::black, d.lineWidth * kPenPerLineWidth));
}

void paintFrame(QPainter& p, const DrawItem& d) {
    if (!d.frame.any())
        return;
    setLinePen(p, d);
    const QRectF r(d.x, d.y, d.w, d.h);
    if (d.frame.left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (d.frame.top)
        p.drawLine(r.topLeft(), r.topRight());
    if (d.frame.right)
        p.drawLine(r.topRight(), r.bottomRight());
    if (d.frame.bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintItem(QPainter& p, const DrawItem& d, PaintCaches& caches) {
    const QRectF r(d.x, d.y, d.w, d.h);
    switch (d.kind) {
    case ItemKind::Line:
        setLinePen(p, d);
        p.drawLine(QPointF(d.x, d.y), QPointF(d.x + d.w, d.y + d.h));
        return;
    case ItemKind::Box:
        if (d.hasBackground())
            p.fillRect(r, QColor::fromRgba(d.background));
        if (d.lineWidth > 0) {
            setLinePen(p, d);
            p.drawRect(r);
        }
        return;
    case ItemKind::Text:
        if (d.hasBackground())
            p.fillRect(r, QColor::fromRgba(d.background));
        paintFrame(p, d);
        if (d.text.isEmpty())
            return;
        const QFont* font = caches.fonts.fontOf(d.font.get(), p.device());
        if (font != caches.painterFont) {
            p.setFont(*font);
            caches.painterFont = font;
        }
        // Text takes only the pen's colour: a line pen of that colour serves as well.
        if (p.pen().color() != d.font->color)
            p.setPen(d.font->color);
        caches.texts.draw(p, r.adjusted(kTextPadding, 0, -kTextPadding, 0), alignmentFlags(d),
                          d.text, font);
        return;
    }
}

void paintPage(QPainter& painter, const PreparedReport& report, int page, PaintCaches& caches) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    caches.painterFont = nullptr;
    for (const DrawItem& d : report.pages.at(page).items)
        paintItem(painter, d, caches);
    painter.restore();
}

} // namespace

void PaintPage(QPainter& painter, const PreparedReport& report, int page) {
    PaintCaches caches;
    paintPage(painter, report, page, caches);
}

bool PaintReport(QPagedPaintDevice& device, const PreparedReport& report, int first, int last) {
    if (report.pages.empty())
        return false;
    if (last < 0 || last >= int(report.pages.size()))
        last = int(report.pages.size()) - 1;
    const QSizeF paper(report.pageWidth / kUnitsPerMm, report.pageHeight / kUnitsPerMm);
    const QSizeF portrait = report.landscape ? paper.transposed() : paper;
    device.setPageLayout(QPageLayout(
        QPageSize(portrait, QPageSize::Millimeter),
        report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scale = device.logicalDpiX() / kUnitsPerInch;
    PaintCaches caches; // one device: its fonts and layouts serve every page
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, report, page, caches);
        painter.restore();
    }
    return painter.end();
}

void WritePdf(const PreparedReport& report, const QString& file) {
    QFile probe(file);
    if (!probe.open(QIODevice::WriteOnly))
        throw ReportError(QString("\"%1\" isimli dosya oluşturulamıyor.").arg(file));
    probe.close();
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator("Dorvane");
    if (!PaintReport(writer, report))
        throw ReportError(QString("\"%1\" isimli dosyaya yazılamadı.").arg(file));
}

} // namespace reports
