#include "reports/TemplateFile.h"

#include "common/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <map>

namespace reports {

namespace {

using Attributes = std::map<QString, QString>;

struct Line {
    int number = 0;
    QString keyword;
    QString kind; // the bare word after "band"
    Attributes attributes;
};

[[noreturn]] void fail(int line, const QString& what) {
    throw ReportError(QString("Satır %1: %2").arg(line).arg(what));
}

// Splits a line into words; "quoted text" keeps blanks, \" and \\ stand for " and \.
QStringList words(const QString& text, int lineNumber) {
    QStringList out;
    QString word;
    bool inWord = false, quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                word += text[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        fail(lineNumber, "kapanmamış tırnak");
    if (inWord)
        out << word;
    return out;
}

Line parseLine(const QString& text, int number) {
    QStringList w = words(text, number);
    Line line;
    line.number = number;
    line.keyword = w.takeFirst().toLower();
    if (line.keyword == "band") {
        if (w.isEmpty() || w.first().contains('='))
            fail(number, "band türü eksik");
        line.kind = w.takeFirst().toLower();
    }
    for (const QString& a : w) {
        const int eq = int(a.indexOf('='));
        if (eq <= 0)
            fail(number, QString("'%1' anahtar=değer biçiminde değil").arg(a));
        line.attributes[a.left(eq).toLower()] = a.mid(eq + 1);
    }
    return line;
}

class Reader {
public:
    explicit Reader(const Line& line) : line(line) {}

    bool has(const char* key) const { return line.attributes.count(key) > 0; }
    void skip(const char* key) { used << key; }
    QString text(const char* key, const QString& fallback = {}) {
        used << key;
        const auto it = line.attributes.find(key);
        return it == line.attributes.end() ? fallback : it->second;
    }
    double number(const char* key, double fallback = 0) {
        if (!has(key))
            return skip(key), fallback;
        bool ok = false;
        const double v = text(key).toDouble(&ok);
        if (!ok)
            fail(line.number, QString("%1 bir sayı değil").arg(key));
        return v;
    }
    bool flag(const char* key, bool fallback = false) {
        if (!has(key))
            return skip(key), fallback;
        const QString v = text(key).toLower();
        if (v == "yes" || v == "true" || v == "1")
            return true;
        if (v == "no" || v == "false" || v == "0")
            return false;
        fail(line.number, QString("%1 yes ya da no olmalı").arg(key));
    }
    QColor color(const char* key) {
        if (!has(key))
            return skip(key), QColor();
        const QColor c(text(key));
        if (!c.isValid())
            fail(line.number, QString("%1 geçerli bir renk değil").arg(key));
        return c;
    }
    template <typename T>
    T choice(const char* key, const std::map<QString, T>& choices, T fallback) {
        if (!has(key))
            return skip(key), fallback;
        const auto it = choices.find(text(key).toLower());
        if (it == choices.end())
            fail(line.number, QString("%1 değeri tanınmıyor: %2").arg(key, text(key)));
        return it->second;
    }
    // Every attribute must have been read: a misspelt key is a fault, not silently ignored.
    void finish() const {
        for (const auto& [key, value] : line.attributes)
            if (!used.contains(key))
                fail(line.number, QString("bilinmeyen anahtar: %1").arg(key));
    }
    [[noreturn]] void error(const QString& what) const { fail(line.number, what); }

private:
    const Line& line;
    QStringList used;
};

const std::map<QString, Align> kAligns = {
    {"left", Align::Left}, {"right", Align::Right}, {"center", Align::Center}};

const std::map<QString, BandKind> kBands = {{"title", BandKind::Title},
                                            {"pageheader", BandKind::PageHeader},
                                            {"columnheader", BandKind::ColumnHeader},
                                            {"groupheader", BandKind::GroupHeader},
                                            {"detail", BandKind::Detail},
                                            {"groupfooter", BandKind::GroupFooter},
                                            {"summary", BandKind::Summary},
                                            {"pagefooter", BandKind::PageFooter}};

struct Paper {
    const char* name;
    double width, height;
};
const Paper kPapers[] = {{"a3", 297, 420}, {"a4", 210, 297}, {"a5", 148, 210},
                         {"b4", 250, 353}, {"b5", 176, 250}, {"letter", 215.9, 279.4}};

void readPaper(Reader& r, PageSetup& page) {
    const QString paper = r.text("paper", "a4").toLower();
    for (const Paper& p : kPapers)
        if (paper == p.name) {
            page.widthMm = p.width, page.heightMm = p.height;
            return;
        }
    const QStringList size = paper.split('x');
    bool okW = false, okH = false;
    if (size.size() == 2) {
        page.widthMm = size[0].toDouble(&okW);
        page.heightMm = size[1].toDouble(&okH);
    }
    if (!okW || !okH)
        r.error("paper A4, A3, A5, B4, B5, Letter ya da genişlikxyükseklik (mm) olmalı");
}

void readMargins(Reader& r, PageSetup& page) {
    if (!r.has("margins"))
        return;
    const QStringList m = r.text("margins").split(',');
    QList<double> v;
    for (const QString& s : m) {
        bool ok = false;
        v << s.toDouble(&ok);
        if (!ok)
            r.error("margins sol,üst,sağ,alt (mm) olmalı");
    }
    if (v.size() == 1)
        v = {v[0], v[0], v[0], v[0]};
    if (v.size() != 4)
        r.error("margins bir ya da dört sayı olmalı");
    page.leftMm = v[0], page.topMm = v[1], page.rightMm = v[2], page.bottomMm = v[3];
}

FontSpec readFont(Reader& r, const FontSpec& base) {
    FontSpec f = base;
    f.family = r.text("font", base.family);
    f.size = r.number("size", base.size);
    f.bold = r.flag("bold", base.bold);
    f.italic = r.flag("italic", base.italic);
    f.underline = r.flag("underline", base.underline);
    const QColor c = r.color("color");
    if (c.isValid())
        f.color = c;
    return f;
}

Frame readFrame(Reader& r) {
    const QString sides = r.text("frame").toLower();
    if (sides == "all")
        return Frame::all();
    Frame f;
    for (const QChar c : sides) {
        if (c == 'l')
            f.left = true;
        else if (c == 't')
            f.top = true;
        else if (c == 'r')
            f.right = true;
        else if (c == 'b')
            f.bottom = true;
        else
            r.error("frame all ya da l, t, r, b harflerinden oluşmalı");
    }
    return f;
}

Item readItem(Reader& r, const QString& keyword, const FontSpec& reportFont) {
    Item item;
    if (keyword == "line") {
        item = LineItem(r.number("x1"), r.number("y1"), r.number("x2"), r.number("y2"),
                        r.number("width", 1));
        return item;
    }
    item.x = r.number("x");
    item.y = r.number("y");
    item.w = r.number("w");
    item.h = r.number("h");
    item.lineWidth = r.number("width", 1);
    item.background = r.color("background");
    if (keyword == "box") {
        item.kind = ItemKind::Box;
        return item;
    }
    if (keyword == "field")
        item.expr = r.text("expr");
    else
        item.text = r.text("text");
    if (keyword == "field" && item.expr.trimmed().isEmpty())
        r.error("field için expr gerekli");
    item.mask = r.text("mask");
    item.align = r.choice("align", kAligns, Align::Left);
    item.wrap = r.flag("wrap");
    item.frame = readFrame(r);
    const FontSpec font = readFont(r, reportFont);
    if (!(font == reportFont))
        item.font = font;
    return item;
}

} // namespace

ReportDefinition ParseTemplate(const QString& text) {
    ReportDefinition def;
    bool haveReport = false;
    Band* band = nullptr;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString raw = lines[i].trimmed();
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const Line line = parseLine(raw, i + 1);
        Reader r(line);
        if (line.keyword == "report") {
            if (haveReport)
                r.error("report satırı bir kez yazılır");
            haveReport = true;
            def.title = r.text("title");
            readPaper(r, def.page);
            def.page.landscape =
                r.choice<bool>("orientation", {{"portrait", false}, {"landscape", true}}, false);
            readMargins(r, def.page);
            def.font = readFont(r, FontSpec{});
        } else if (line.keyword == "band") {
            if (!haveReport)
                r.error("şablon report satırıyla başlar");
            const auto kind = kBands.find(line.kind);
            if (kind == kBands.end())
                r.error(QString("bilinmeyen band türü: %1").arg(line.kind));
            band = &def.addBand(kind->second, r.number("height", 16), r.text("group"));
            const bool grouped =
                kind->second == BandKind::GroupHeader || kind->second == BandKind::GroupFooter;
            if (grouped == band->group.trimmed().isEmpty())
                r.error(grouped ? "grup bandı group ister" : "group yalnız grup bantlarında olur");
            band->newPage = r.flag("newpage");
            band->repeat = r.flag("repeat");
            band->background = r.color("background");
        } else if (line.keyword == "text" || line.keyword == "field" || line.keyword == "line" ||
                   line.keyword == "box") {
            if (!band)
                r.error("öğe bir band satırının altında olmalı");
            band->items.push_back(readItem(r, line.keyword, def.font));
        } else {
            r.error(QString("bilinmeyen satır: %1").arg(line.keyword));
        }
        r.finish();
    }
    if (!haveReport)
        throw ReportError("Şablonda report satırı yok");
    return def;
}

namespace {

QString quoted(const QString& s) {
    QString out = s;
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

QString num(double v) {
    return QString::number(v, 'g', 10);
}

template <typename T> QString nameOf(const std::map<QString, T>& names, T value) {
    for (const auto& [name, v] : names)
        if (v == value)
            return name;
    return {};
}

QString fontAttributes(const FontSpec& f, const FontSpec& base) {
    QString out;
    if (f.family != base.family)
        out += " font=" + quoted(f.family);
    if (f.size != base.size)
        out += " size=" + num(f.size);
    if (f.bold != base.bold)
        out += f.bold ? " bold=yes" : " bold=no";
    if (f.italic != base.italic)
        out += f.italic ? " italic=yes" : " italic=no";
    if (f.underline != base.underline)
        out += f.underline ? " underline=yes" : " underline=no";
    if (f.color != base.color)
        out += " color=" + f.color.name();
    return out;
}

QString itemLine(const Item& i, const FontSpec& reportFont) {
    if (i.kind == ItemKind::Line)
        return QString("  line x1=%1 y1=%2 x2=%3 y2=%4 width=%5")
            .arg(num(i.x), num(i.y), num(i.x + i.w), num(i.y + i.h), num(i.lineWidth));
    QString out = QString("  %1 x=%2 y=%3 w=%4 h=%5")
                      .arg(i.kind == ItemKind::Box ? "box"
                           : i.expr.isEmpty()      ? "text"
                                                   : "field")
                      .arg(num(i.x), num(i.y), num(i.w), num(i.h));
    if (i.lineWidth != 1)
        out += " width=" + num(i.lineWidth);
    if (i.background.isValid())
        out += " background=" + i.background.name();
    if (i.kind == ItemKind::Box)
        return out;
    if (i.align != Align::Left)
        out += " align=" + nameOf(kAligns, i.align);
    if (i.frame == Frame::all())
        out += " frame=all";
    else if (i.frame.any())
        out += QString(" frame=%1%2%3%4")
                   .arg(i.frame.left ? "l" : "", i.frame.top ? "t" : "", i.frame.right ? "r" : "",
                        i.frame.bottom ? "b" : "");
    if (i.wrap)
        out += " wrap=yes";
    if (i.font)
        out += fontAttributes(*i.font, reportFont);
    if (!i.mask.isEmpty())
        out += " mask=" + quoted(i.mask);
    out += i.expr.isEmpty() ? " text=" + quoted(i.text) : " expr=" + quoted(i.expr);
    return out;
}

} // namespace

QString WriteTemplate(const ReportDefinition& def) {
    const PageSetup& p = def.page;
    QStringList out;
    out << QString("report title=%1 paper=%2x%3 orientation=%4 margins=%5,%6,%7,%8")
                   .arg(quoted(def.title), num(p.widthMm), num(p.heightMm),
                        p.landscape ? "landscape" : "portrait", num(p.leftMm), num(p.topMm),
                        num(p.rightMm), num(p.bottomMm)) +
               fontAttributes(def.font, FontSpec{});
    for (const Band& b : def.bands) {
        QString line = QString("band %1 height=%2").arg(nameOf(kBands, b.kind), num(b.height));
        if (!b.group.isEmpty())
            line += " group=" + quoted(b.group);
        if (b.newPage)
            line += " newpage=yes";
        if (b.repeat)
            line += " repeat=yes";
        if (b.background.isValid())
            line += " background=" + b.background.name();
        out << "" << line;
        for (const Item& i : b.items)
            out << itemLine(i, def.font);
    }
    return out.join('\n') + '\n';
}

ReportDefinition LoadTemplate(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw ReportError(QString("\"%1\" isimli rapor şablonu açılamıyor.").arg(file));
    try {
        return ParseTemplate(QString::fromUtf8(in.readAll()));
    } catch (const ReportError& e) {
        throw ReportError(QString("%1: %2").arg(QFileInfo(file).fileName(), e.text));
    }
}

QString FindTemplate(const QString& folder, const QString& name) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

QString FindSharedTemplate(const QStringList& programFolders, const QString& name) {
    const QStringList folders = SharedFileFolders(programFolders);
    for (const QString& folder : folders) {
        const QString file = FindTemplate(QDir(folder).filePath("Report"), name);
        if (QFileInfo(file).isFile())
            return file;
    }
    return FindTemplate(QDir(folders.first()).filePath("Report"), name);
}

} // namespace reports
