#include "reports/ReportPainter.h"

#include "reports/TextLayouts.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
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
        for (const auto& [known, font] : fonts)
            if (known == *style)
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

// What painting keeps from item to item, and on one device from page to page.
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
                          d.text, *font);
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
