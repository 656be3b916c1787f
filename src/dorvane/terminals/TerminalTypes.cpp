#include "terminals/TerminalTypes.h"

#include "common/Conversion.h"

#include <QDate>

namespace terminals {

namespace {

const char* const kColumns =
    "TIP,AKTIF,PKNOBAS,PKNOBIT,YILBAS,YILBIT,AYBAS,AYBIT,GUNBAS,GUNBIT,TUSBAS,TUSBIT,SAATBAS,"
    "SAATBIT,DAKIKABAS,DAKIKABIT,MKBAS,MKBIT,GIRIS,GIRIS1,GIRIS2,GIRIS3,CIKIS,CIKIS1,CIKIS2,"
    "CIKIS3,EXEPATH,TRANSFILE";

FieldSpan spanOf(const db::Rows& rows, int row, const QString& prefix, const QString& startSuffix,
                 const QString& lengthSuffix) {
    return {rows.value(row, prefix + startSuffix).toInt(),
            rows.value(row, prefix + lengthSuffix).toInt()};
}

QVariant keyOrNull(const QString& key) {
    return key.isEmpty() ? QVariant() : QVariant(key.left(1));
}

// The values in the order of kColumns after TIP and AKTIF.
db::Params layoutParams(const TerminalType& t) {
    db::Params p;
    for (const FieldSpan* s :
         {&t.card, &t.year, &t.month, &t.day, &t.key, &t.hour, &t.minute, &t.terminal})
        p << s->start << s->length;
    for (const QString& k : t.entryKeys)
        p << keyOrNull(k);
    for (const QString& k : t.exitKeys)
        p << keyOrNull(k);
    p << t.programPath.left(75) << t.transactionFile.left(75);
    return p;
}

QVariant defaultMark(const TerminalType& t) {
    return t.isDefault ? QVariant(QStringLiteral("*")) : QVariant();
}

} // namespace

bool TerminalType::isEntryKey(const QString& key) const {
    for (const QString& k : entryKeys)
        if (!k.isEmpty() && k == key)
            return true;
    return false;
}

TerminalType PresetTerminalType(const TerminalType& base) {
    TerminalType t;
    t.card = {1, 5};
    t.year = {1, 4};
    t.month = {1, 2};
    t.day = {1, 2};
    t.key = {1, 1};
    t.hour = {1, 5};
    t.terminal = {1, 5};
    t.entryKeys = {"1", "", "", ""};
    t.exitKeys = {"2", "", "", ""};
    t.minute = base.minute;
    t.programPath = base.programPath;
    t.transactionFile = base.transactionFile;
    return t;
}

QString CutField(const QString& line, const FieldSpan& span) {
    if (span.length <= 0)
        return {};
    const int start = span.start < 1 ? 1 : span.start;
    return line.mid(start - 1, span.length);
}

LineFields CutLine(const QString& line, const TerminalType& type) {
    LineFields f;
    f.card = CutField(line, type.card);
    f.dateText = CutField(line, type.day) + '.' + CutField(line, type.month) + '.' +
                 CutField(line, type.year);
    f.timeText = CutField(line, type.hour) + ':' + CutField(line, type.minute);
    f.key = CutField(line, type.key);
    f.terminalCode = CutField(line, type.terminal);
    return f;
}

bool HasClockTextForm(const QString& timeText) {
    if (timeText.size() < 5 || timeText[2] != ':')
        return false;
    for (int i = 0; i < timeText.size(); ++i)
        if (i != 2 && !(timeText[i] >= '0' && timeText[i] <= '9'))
            return false;
    return true;
}

int LineMinutes(const QString& timeText) {
    return HasClockTextForm(timeText) ? ClockTextToMinutes(timeText) : -1;
}

QDate LineDate(const QString& dateText) {
    const QStringList parts = dateText.split('.');
    if (parts.size() != 3)
        return {};
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty() || part.size() > 4)
            return {};
        for (QChar c : part)
            if (c < '0' || c > '9')
                return {};
        numbers[i] = part.toInt();
    }
    int year = numbers[2];
    const int yearDigits = parts[2].trimmed().size();
    if (yearDigits <= 2)
        year += 2000;
    else if (yearDigits == 3)
        return {};
    return QDate(year, numbers[1], numbers[0]);
}

TerminalType TerminalTypeFromRow(const db::Rows& rows, int row) {
    TerminalType t;
    t.name = rows.value(row, "TIP").toString();
    t.isDefault = rows.value(row, "AKTIF").toString() == "*";
    t.card = spanOf(rows, row, "PKNO", "BAS", "BIT");
    t.year = spanOf(rows, row, "YIL", "BAS", "BIT");
    t.month = spanOf(rows, row, "AY", "BAS", "BIT");
    t.day = spanOf(rows, row, "GUN", "BAS", "BIT");
    t.key = spanOf(rows, row, "TUS", "BAS", "BIT");
    t.hour = spanOf(rows, row, "SAAT", "BAS", "BIT");
    t.minute = spanOf(rows, row, "DAKIKA", "BAS", "BIT");
    t.terminal = spanOf(rows, row, "MK", "BAS", "BIT");
    const QStringList suffixes{"", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        t.entryKeys[i] = rows.value(row, "GIRIS" + suffixes[i]).toString();
        t.exitKeys[i] = rows.value(row, "CIKIS" + suffixes[i]).toString();
    }
    t.programPath = rows.value(row, "EXEPATH").toString();
    t.transactionFile = rows.value(row, "TRANSFILE").toString();
    return t;
}

int TerminalTypes::count() {
    return dm.scalar("select count(tip) from saat").toInt();
}

QStringList TerminalTypes::names() {
    QStringList out;
    const db::Rows rows = dm.select("select tip from saat");
    for (int i = 0; i < rows.size(); ++i)
        out << rows.value(i, 0).toString();
    return out;
}

std::optional<TerminalType> TerminalTypes::load(const QString& name) {
    const db::Rows rows =
        dm.select(QStringLiteral("select %1 from saat where tip=?").arg(kColumns), {name});
    if (rows.empty())
        return std::nullopt;
    return TerminalTypeFromRow(rows, 0);
}

std::optional<TerminalType> TerminalTypes::defaultType() {
    const db::Rows rows =
        dm.select(QStringLiteral("select %1 from saat where aktif='*'").arg(kColumns));
    if (rows.empty())
        return std::nullopt;
    return TerminalTypeFromRow(rows, 0);
}

bool TerminalTypes::nameTaken(const QString& name, const QString& except) {
    if (except.isNull())
        return !dm.select("select tip from saat where tip=?", {name}).empty();
    return !dm.select("select tip from saat where tip=? and not (tip=?)", {name, except}).empty();
}

void TerminalTypes::add(const TerminalType& type) {
    db::Transaction tr = dm.begin();
    if (type.isDefault)
        tr.exec("update saat set aktif=null where aktif='*'");
    tr.exec(QStringLiteral("insert into saat(%1) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                           "?,?,?,?,?,?,?)")
                .arg(kColumns),
            db::Params{type.name.trimmed().left(10), defaultMark(type)} + layoutParams(type));
    tr.commit();
}

void TerminalTypes::change(const QString& currentName, const TerminalType& type) {
    db::Transaction tr = dm.begin();
    if (type.isDefault)
        tr.exec("update saat set aktif=null where aktif='*'");
    tr.exec("update saat set tip=?,aktif=?,pknobas=?,pknobit=?,yilbas=?,yilbit=?,aybas=?,"
            "aybit=?,gunbas=?,gunbit=?,tusbas=?,tusbit=?,saatbas=?,saatbit=?,dakikabas=?,"
            "dakikabit=?,mkbas=?,mkbit=?,giris=?,giris1=?,giris2=?,giris3=?,cikis=?,cikis1=?,"
            "cikis2=?,cikis3=?,exepath=?,transfile=? where tip=?",
            db::Params{type.name.trimmed().left(10), defaultMark(type)} + layoutParams(type) +
                db::Params{currentName});
    tr.commit();
}

void TerminalTypes::remove(const QString& name) {
    dm.exec("delete from saat where tip=?", {name});
}

void TerminalTypes::removeAll() {
    dm.exec("delete from saat");
}

} // namespace terminals
