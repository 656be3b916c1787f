/*
 * Saves a built report as a compact JSON document of page sizes, title and per-page draw items,
 * and loads it back. Each item stores its geometry, frame sides as a bit mask, and, for text, the
 * text, font, alignment and wrapping. On load, equal fonts are merged through LoadedFonts so items
 * share one FontSpec. pageText flattens a page's text items into lines by their rounded vertical
 * position.
 */
#include "reports/PreparedReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// LoadPrepared accepts only this format name with a version no greater than kVersion.
const char* const kFormat = "dorvane-prepared-report";
constexpr int kVersion = 1;

QJsonObject fontJson(const FontSpec& f) {
    // HexArgb keeps the alpha, e.g. "#ff000000" for opaque black.
    return {{"family", f.family},       {"size", f.size},
            {"bold", f.bold},           {"italic", f.italic},
            {"underline", f.underline}, {"color", f.color.name(QColor::HexArgb)}};
}

FontSpec fontFrom(const QJsonObject& o) {
    FontSpec f;
    f.family = o["family"].toString();
    // Size 9 when the key is missing.
    f.size = o["size"].toDouble(9);
    f.bold = o["bold"].toBool();
    f.italic = o["italic"].toBool();
    f.underline = o["underline"].toBool();
    f.color = QColor(o["color"].toString());
    return f;
}

QJsonObject itemJson(const DrawItem& d) {
    QJsonObject o{{"kind", int(d.kind)},
                  {"x", d.x},
                  {"y", d.y},
                  {"w", d.w},
                  {"h", d.h},
                  {"lineWidth", d.lineWidth},
                  {"frame", (d.frame.left ? 1 : 0) | (d.frame.top ? 2 : 0) |
                                (d.frame.right ? 4 : 0) | (d.frame.bottom ? 8 : 0)}};
    if (d.kind == ItemKind::Text) {
        o["text"] = d.text;
        // Dereferenced without a check, so every text item needs a font.
        o["font"] = fontJson(*d.font);
        o["align"] = int(d.align);
        o["wrap"] = d.wrap;
    }
    if (d.hasBackground())
        o["background"] = QColor::fromRgba(d.background).name(QColor::HexArgb);
    return o;
}

// The fonts of a loaded report, each once: items printed from one template item share it.
class LoadedFonts {
public:
    // A linear search by value. The first equal font found is returned, so every later equal
    // request shares its pointer.
    std::shared_ptr<const FontSpec> font(const FontSpec& wanted) {
        for (const auto& f : fonts)
            if (*f == wanted)
                return f;
        return fonts.emplace_back(std::make_shared<const FontSpec>(wanted));
    }

private:
    std::vector<std::shared_ptr<const FontSpec>> fonts;
};

DrawItem itemFrom(const QJsonObject& o, LoadedFonts& fonts) {
    DrawItem d;
    // Out-of-range numbers are clamped to the nearest kind, e.g. 7 becomes 2.
    d.kind = ItemKind(std::clamp(o["kind"].toInt(), 0, 2));
    d.x = float(o["x"].toDouble());
    d.y = float(o["y"].toDouble());
    d.w = float(o["w"].toDouble());
    d.h = float(o["h"].toDouble());
    // A line width of 1 when the key is missing.
    d.lineWidth = float(o["lineWidth"].toDouble(1));
    const int frame = o["frame"].toInt();
    d.frame = {bool(frame & 1), bool(frame & 2), bool(frame & 4), bool(frame & 8)};
    d.text = o["text"].toString();
    // Without a stored font the item keeps whatever font DrawItem starts with.
    if (o.contains("font"))
        d.font = fonts.font(fontFrom(o["font"].toObject()));
    d.align = Align(std::clamp(o["align"].toInt(), 0, 2));
    d.wrap = o["wrap"].toBool();
    if (o.contains("background"))
        d.background = QColor(o["background"].toString()).rgba();
    return d;
}

} // namespace

const std::shared_ptr<const FontSpec>& DrawItem::DefaultFont() {
    // Created on the first call; every call returns the same pointer.
    static const auto font = std::make_shared<const FontSpec>();
    return font;
}

bool DrawItem::operator==(const DrawItem& o) const {
    // Fonts are compared by value, so items loaded with merged fonts equal items holding separate
    // but equal fonts. Both items' fonts must be non-null.
    return x == o.x && y == o.y && w == o.w && h == o.h && text == o.text && *font == *o.font &&
           background == o.background && lineWidth == o.lineWidth && kind == o.kind &&
           align == o.align && frame == o.frame && wrap == o.wrap;
}

QStringList PreparedReport::pageText(int page) const {
    std::vector<const DrawItem*> texts;
    // at() throws std::out_of_range for a page number outside the report. Blank texts are skipped.
    for (const DrawItem& d : pages.at(page).items)
        if (d.kind == ItemKind::Text && !d.text.trimmed().isEmpty())
            texts.push_back(&d);
    // Items whose y rounds to the same value are ordered left to right; the stable sort keeps file
    // order for items at the same x.
    std::stable_sort(texts.begin(), texts.end(), [](const DrawItem* a, const DrawItem* b) {
        return std::lround(a->y) != std::lround(b->y) ? a->y < b->y : a->x < b->x;
    });
    QStringList lines;
    long row = -1;
    for (const DrawItem* d : texts) {
        // The isEmpty test starts the first line even when an item's y rounds to -1, the initial
        // row value. Items at y 9.8 (x 5, "A") and y 10.2 (x 50, "B") both round to 10 and give
        // the line "A | B".
        if (std::lround(d->y) != row || lines.isEmpty()) {
            lines << QString();
            row = std::lround(d->y);
        } else {
            lines.last() += " | ";
        }
        lines.last() += d->text.trimmed();
    }
    return lines;
}

void SavePrepared(const PreparedReport& report, const QString& file) {
    QJsonArray pages;
    for (const PreparedPage& p : report.pages) {
        QJsonArray items;
        for (const DrawItem& d : p.items)
            items.append(itemJson(d));
        pages.append(items);
    }
    const QJsonObject root{{"format", kFormat},
                           {"version", kVersion},
                           {"title", report.title},
                           {"pageWidth", report.pageWidth},
                           {"pageHeight", report.pageHeight},
                           {"landscape", report.landscape},
                           {"pages", pages}};
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // write or commit throws and leaves any earlier file in place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !out.commit())
        throw ReportError(QString("\"%1\" isimli dosya yazılamıyor.").arg(file));
}

PreparedReport LoadPrepared(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw ReportError(QString("\"%1\" isimli dosya açılamıyor.").arg(file));
    // Unreadable JSON yields an empty object, which fails the format check below and is reported
    // as not a saved report.
    const QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    if (root["format"].toString() != kFormat || root["version"].toInt() > kVersion)
        throw ReportError(QString("\"%1\" kaydedilmiş bir rapor dosyası değil.").arg(file));
    PreparedReport r;
    r.title = root["title"].toString();
    r.pageWidth = root["pageWidth"].toDouble();
    r.pageHeight = root["pageHeight"].toDouble();
    r.landscape = root["landscape"].toBool();
    // One font pool for the whole report, so equal fonts are shared across pages.
    LoadedFonts fonts;
    for (const QJsonValue& page : root["pages"].toArray()) {
        PreparedPage& p = r.pages.emplace_back();
        for (const QJsonValue& item : page.toArray())
            p.items.push_back(itemFrom(item.toObject(), fonts));
    }
    return r;
}

} // namespace reports
