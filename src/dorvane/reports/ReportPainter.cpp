#include "reports/ReportPainter.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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

// Making a QFont costs more than painting a short text, and the items printed from one template
// item share one font.
class FontCache {
public:
    const QFont& fontOf(const FontSpec* style, const QPaintDevice* device) {
        if (style != last) {
            font = fontFor(*style, device);
            last = style;
        }
        return font;
    }

private:
    const FontSpec* last = nullptr;
    QFont font;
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

void paintFrame(QPainter& p, const DrawItem& d) {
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

void paintItem(QPainter& p, const DrawItem& d, FontCache& fonts) {
    const QRectF r(d.x, d.y, d.w, d.h);
    p.setPen(QPen(Qt::black, d.lineWidth * kPenPerLineWidth));
    switch (d.kind) {
    case ItemKind::Line:
        p.drawLine(QPointF(d.x, d.y), QPointF(d.x + d.w, d.y + d.h));
        return;
    case ItemKind::Box:
        if (d.hasBackground())
            p.fillRect(r, QColor::fromRgba(d.background));
        if (d.lineWidth > 0)
            p.drawRect(r);
        return;
    case ItemKind::Text:
        if (d.hasBackground())
            p.fillRect(r, QColor::fromRgba(d.background));
        paintFrame(p, d);
        p.setFont(fonts.fontOf(d.font.get(), p.device()));
        p.setPen(d.font->color);
        p.drawText(r.adjusted(kTextPadding, 0, -kTextPadding, 0), alignmentFlags(d), d.text);
        return;
    }
}

} // namespace

void PaintPage(QPainter& painter, const PreparedReport& report, int page) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    FontCache fonts;
    for (const DrawItem& d : report.pages.at(page).items)
        paintItem(painter, d, fonts);
    painter.restore();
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
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        PaintPage(painter, report, page);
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
