/*
 * Reads and writes pay periods (table DONEM) and holiday types (table TATIL). Each class reads
 * through a private read that appends a where clause given by the caller and a fixed order, then
 * maps each row into its struct. Additions take a new code from NextCode and insert the row in the
 * same transaction, so the code is read and used together. Changes and removals are single
 * statements keyed by code or name.
 */
#include "rules/Periods.h"

#include "rules/CodeLookup.h"

namespace rules {

namespace {

// The braces fill PayPeriod in member order, so a field added to the struct must be added here at
// the same position.
PayPeriod periodFrom(const db::Rows& r, int i) {
    return {IntOf(r, i, "KOD"),
            TextOf(r, i, "AD"),
            IntOf(r, i, "GRUP"),
            r.value(i, "BASTAR").toDate(),
            r.value(i, "BITTAR").toDate(),
            IntOf(r, i, "ACESAAT"),
            IntOf(r, i, "SSKACE"),
            IntOf(r, i, "ACFSAAT"),
            IntOf(r, i, "SSKACF"),
            IntOf(r, i, "EBALAN"),
            IntOf(r, i, "CBALAN")};
}

// The value order follows the column lists of both the insert and the update. The update then
// appends the code for its where clause.
db::Params periodValues(const PayPeriod& p) {
    return {p.name,          p.start,          p.end,         p.shortfallMinutes,
            p.shortfallDays, p.surplusMinutes, p.surplusDays, p.shortfallField,
            p.surplusField,  p.group};
}

} // namespace

std::vector<PayPeriod> PayPeriods::read(const QString& where, const db::Params& params) {
    // where is inserted as text, so callers pass only fixed clauses and keep values in params.
    const db::Rows r = dm.select("select * from donem " + where + " order by bastar, ad", params);
    std::vector<PayPeriod> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back(periodFrom(r, i));
    return out;
}

std::vector<PayPeriod> PayPeriods::list() {
    return read({}, {});
}

std::vector<PayPeriod> PayPeriods::listBetween(const QDate& from, const QDate& to) {
    // Only periods wholly inside the range match: one that begins before from or ends after to is
    // left out.
    return read("where bastar >= ? and bittar <= ?", {from, to});
}

bool PayPeriods::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, "DONEM", name, exceptName);
}

int PayPeriods::add(const PayPeriod& p) {
    db::Transaction tr = dm.begin();
    const int code = NextCode(tr, "DONEM");
    tr.exec("insert into donem (kod, ad, bastar, bittar, acesaat, sskace, acfsaat, sskacf, ebalan, "
            "cbalan, grup) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            db::Params{code} + periodValues(p));
    tr.commit();
    return code;
}

void PayPeriods::change(const PayPeriod& p) {
    dm.exec("update donem set ad = ?, bastar = ?, bittar = ?, acesaat = ?, sskace = ?, "
            "acfsaat = ?, sskacf = ?, ebalan = ?, cbalan = ?, grup = ? where kod = ?",
            periodValues(p) << p.code);
}

void PayPeriods::remove(int code) {
    dm.exec("delete from donem where kod = ?", {code});
}

void PayPeriods::removeAll() {
    dm.exec("delete from donem");
}

std::vector<HolidayType> HolidayTypes::read(const QString& where, const db::Params& params) {
    const db::Rows r = dm.select("select * from tatil " + where + " order by kod", params);
    std::vector<HolidayType> out;
    for (int i = 0; i < r.size(); ++i) {
        // HTUR is trimmed, and an empty or blank kind becomes "0", the kind used when none was
        // chosen.
        const QString kind = TextOf(r, i, "HTUR").trimmed();
        out.push_back({IntOf(r, i, "KOD"), TextOf(r, i, "AD"), IntOf(r, i, "HSURE"),
                       IntOf(r, i, "HSBALAN"), IntOf(r, i, "SSKSURE"),
                       kind.isEmpty() ? QString("0") : kind});
    }
    return out;
}

std::vector<HolidayType> HolidayTypes::list() {
    return read({}, {});
}

std::optional<HolidayType> HolidayTypes::load(int code) {
    std::vector<HolidayType> t = read("where kod = ?", {code});
    // Only the first row is used if several share the code.
    return t.empty() ? std::nullopt : std::optional<HolidayType>(t.front());
}

bool HolidayTypes::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, "TATIL", name, exceptName);
}

int HolidayTypes::add(const HolidayType& t) {
    db::Transaction tr = dm.begin();
    const int code = NextCode(tr, "TATIL");
    tr.exec("insert into tatil (kod, ad, hsure, hsbalan, ssksure, htur) values (?, ?, ?, ?, ?, ?)",
            {code, t.name, t.minutes, t.field, t.fullDays, t.kind});
    tr.commit();
    return code;
}

void HolidayTypes::change(const HolidayType& t) {
    dm.exec("update tatil set ad = ?, hsure = ?, hsbalan = ?, ssksure = ?, htur = ? where kod = ?",
            {t.name, t.minutes, t.field, t.fullDays, t.kind, t.code});
}

void HolidayTypes::removeByName(const QString& name) {
    // Every row with that name is deleted, not just one.
    dm.exec("delete from tatil where ad = ?", {name});
}

void HolidayTypes::removeAll() {
    dm.exec("delete from tatil");
}

} // namespace rules
