#include "gatrova/engine/TerminalLayouts.h"

namespace gatrova {

namespace {

const char* const kColumns[kLayoutFieldCount][2] = {
    {"PKNOBAS", "PKNOADT"}, {"YILBAS", "YILADT"},   {"AYBAS", "AYADT"},
    {"GUNBAS", "GUNADT"},   {"SAATBAS", "SAATADT"}, {"DAKIKABAS", "DAKIKAADT"},
    {"SANBAS", "SANADT"},   {"TUSBAS", "TUSADT"},   {"TERMKODBAS", "TERMKODADT"}};

QStringList fieldColumns() {
    QStringList names;
    for (const auto& pair : kColumns)
        names << pair[0] << pair[1];
    return names;
}

db::Params fieldValues(const TerminalLayout& l) {
    db::Params values;
    for (const FieldSpan& f : l.fields)
        values << f.start << f.count;
    return values;
}

TerminalLayout layoutOf(const db::Rows& rows, int r) {
    TerminalLayout l;
    l.id = rows.value(r, "TERMID").toInt();
    l.name = rows.value(r, "TERMAD").toString();
    for (int i = 0; i < kLayoutFieldCount; ++i) {
        l.fields[i].start = rows.value(r, kColumns[i][0]).toString();
        l.fields[i].count = rows.value(r, kColumns[i][1]).toString();
    }
    l.entryKey = rows.value(r, "GTUS").toString();
    l.exitKey = rows.value(r, "CTUS").toString();
    l.program = rows.value(r, "TERMEXE").toString();
    l.transferFile = rows.value(r, "TRNSFILE").toString();
    l.tolerance = rows.value(r, "TOLERANS").toInt();
    return l;
}

int digitsValue(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 ? v : 0;
}

} // namespace

const std::array<QString, kLayoutFieldCount>& LayoutFieldCaptions() {
    static const std::array<QString, kLayoutFieldCount> captions = {
        "Kart No", "Yıl", "Ay", "Gün", "Saat", "Dakika", "Saniye", "Tuş", "Terminal Kodu"};
    return captions;
}

int FieldSpan::startValue() const {
    return digitsValue(start);
}

int FieldSpan::countValue() const {
    return digitsValue(count);
}

QString TerminalLayout::cut(const QString& line, LayoutField field) const {
    const FieldSpan& f = fields[field];
    const int count = f.countValue();
    if (count == 0)
        return QString();
    return line.mid(std::max(f.startValue(), 1) - 1, count);
}

QString CheckLayout(const TerminalLayout& layout) {
    if (layout.name.trimmed().isEmpty())
        return "Terminal adı alanını boş bırakamazsınız. Lütfen terminal adını giriniz.";
    return QString();
}

std::vector<TerminalLayout> TerminalLayouts::list(bool byName) const {
    const db::Rows rows = dm.select(QString("select * from extterm order by ") +
                                    (byName ? "termad, termid" : "termid"));
    std::vector<TerminalLayout> result;
    for (int r = 0; r < rows.size(); ++r)
        result.push_back(layoutOf(rows, r));
    return result;
}

std::optional<TerminalLayout> TerminalLayouts::find(const QString& name) const {
    const db::Rows rows =
        dm.select("select * from extterm where termad = ? order by termid", {name});
    if (rows.empty())
        return std::nullopt;
    return layoutOf(rows, 0);
}

void TerminalLayouts::insert(const TerminalLayout& l) {
    const QStringList columns = fieldColumns();
    db::Params values = {l.name};
    values << fieldValues(l) << l.entryKey << l.exitKey << l.program << l.transferFile
           << l.tolerance;
    const QString marks = QString("?, ").repeated(values.size() - 1) + "?";
    dm.exec("insert into extterm (termad, " + columns.join(", ") +
                ", gtus, ctus, termexe, trnsfile, tolerans) values (" + marks + ")",
            values);
}

void TerminalLayouts::update(const TerminalLayout& l) {
    QStringList sets = {"termad = ?"};
    for (const QString& c : fieldColumns())
        sets << c.toLower() + " = ?";
    sets << "tolerans = ?"
         << "gtus = ?"
         << "ctus = ?"
         << "termexe = ?"
         << "trnsfile = ?";
    db::Params values = {l.name};
    values << fieldValues(l) << l.tolerance << l.entryKey << l.exitKey << l.program
           << l.transferFile << l.id;
    dm.exec("update extterm set " + sets.join(", ") + " where termid = ?", values);
}

void TerminalLayouts::remove(int id) {
    dm.exec("delete from extterm where termid = ?", {id});
}

void TerminalLayouts::removeAll() {
    dm.exec("delete from extterm");
}

} // namespace gatrova
