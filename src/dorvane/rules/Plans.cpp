/*
 * Stores and reads day-by-day plans that assign a holiday type or a rule set to a work group or to
 * an employee. tableOf picks the SQL for one of four plan tables and keyValues the key parameters
 * that go with it, so WritePlan, ListPlan and the deletes share one path whatever the kind. Plan
 * rows hold a date, the key and a code. RuleSetFor and HolidayTypeFor read them back for one date,
 * trying the employee's plan before the group's.
 */
#include "rules/Plans.h"

#include "common/Conversion.h"
#include "rules/CodeLookup.h"

namespace rules {

namespace {

// keyValues fills the key placeholders, so the placeholder order in each text must match keyValues
// for the same kind.
struct PlanTable {
    QString deleteRange; // key values, start, end
    QString insert;      // date, key values, code
    QString list;        // key values
    QString deleteDay;   // pkno, date (personal plans)
    QString deleteAll;   // pkno (personal plans)
};

// Group kinds have no per-day or full delete, so deleteDay and deleteAll stay empty for them.
PlanTable tableOf(PlanKind kind) {
    switch (kind) {
    case PlanKind::GroupHolidays:
        return {"delete from plang where gkod = ? and tarih >= ? and tarih <= ?",
                "insert into plang (tarih, gkod, ttkod) values (?, ?, ?)",
                "select plang.tarih, tatil.kod, tatil.ad from plang, tatil "
                "where plang.ttkod = tatil.kod and plang.gkod = ? order by plang.tarih",
                {},
                {}};
    case PlanKind::GroupRuleSets:
        return {"delete from plana where gkod = ? and agkod = ? and tarih >= ? and tarih <= ?",
                "insert into plana (tarih, gkod, agkod, mtkod) values (?, ?, ?, ?)",
                "select plana.tarih, puanbilgi.kod, puanbilgi.ad from plana, puanbilgi "
                "where plana.mtkod = puanbilgi.kod and plana.gkod = ? and plana.agkod = ? "
                "order by plana.tarih",
                {},
                {}};
    case PlanKind::PersonHolidays:
        return {"delete from perplantat where pkno = ? and tarih >= ? and tarih <= ?",
                "insert into perplantat (tarih, pkno, tatilkod) values (?, ?, ?)",
                "select perplantat.tarih, tatil.kod, tatil.ad from perplantat, tatil "
                "where perplantat.tatilkod = tatil.kod and perplantat.pkno = ? "
                "order by perplantat.tarih",
                "delete from perplantat where pkno = ? and tarih = ?",
                "delete from perplantat where pkno = ?"};
    case PlanKind::PersonRuleSets:
        return {"delete from perplanmes where pkno = ? and tarih >= ? and tarih <= ?",
                "insert into perplanmes (tarih, pkno, mesaikod) values (?, ?, ?)",
                "select perplanmes.tarih, puanbilgi.kod, puanbilgi.ad from perplanmes, puanbilgi "
                "where perplanmes.mesaikod = puanbilgi.kod and perplanmes.pkno = ? "
                "order by perplanmes.tarih",
                "delete from perplanmes where pkno = ? and tarih = ?",
                "delete from perplanmes where pkno = ?"};
    }
    // Reached only for a value outside the four kinds; every text is then empty.
    return {};
}

db::Params keyValues(const PlanKey& key) {
    switch (key.kind) {
    case PlanKind::GroupHolidays:
        return {key.group};
    case PlanKind::GroupRuleSets:
        return {key.group, key.variant};
    case PlanKind::PersonHolidays:
    case PlanKind::PersonRuleSets:
        return {key.pkno};
    }
    return {};
}

} // namespace

bool WritePlan(TDmod& dm, const PlanKey& key, const QDate& start, const QDate& end,
               const WeeklyTemplate& weekly, const PlanProgress& progress) {
    const PlanTable table = tableOf(key.kind);
    const db::Params keys = keyValues(key);
    db::Transaction tr = dm.begin();
    // The whole range is cleared first, so a day whose weekday has no choice ends with no row
    // rather than keeping an old one.
    tr.exec(table.deleteRange, keys + db::Params{start, end});
    db::Statement insert = tr.prepare(table.insert);
    int done = 0;
    // An invalid start fails isValid at once and writes no rows.
    for (QDate d = start; d.isValid() && d <= end; d = d.addDays(1)) {
        // dayOfWeek gives 1 for Monday to 7 for Sunday, hence the minus one to index the template,
        // which starts on Monday.
        const int code = weekly[d.dayOfWeek() - 1];
        if (code > 0)
            insert.exec(db::Params{d} + keys + db::Params{code});
        // Progress counts every day walked, written or not: two weeks with only Monday chosen make
        // 14 calls and 2 rows. A false answer returns before the commit.
        if (progress && !progress(++done))
            return false;
    }
    tr.commit();
    return true;
}

std::vector<PlanRow> ListPlan(TDmod& dm, const PlanKey& key) {
    const db::Rows r = dm.select(tableOf(key.kind).list, keyValues(key));
    std::vector<PlanRow> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back({r.value(i, 0).toDate(), r.value(i, 1).toInt(), r.value(i, 2).toString()});
    return out;
}

void DeletePersonalPlanDay(TDmod& dm, PlanKind kind, const QString& pkno, const QDate& date) {
    dm.exec(tableOf(kind).deleteDay, {pkno, date});
}

void DeletePersonalPlan(TDmod& dm, PlanKind kind, const QString& pkno) {
    dm.exec(tableOf(kind).deleteAll, {pkno});
}

namespace {

// The first row's code; 0 when there is no row or its code is empty.
int firstCode(const db::Rows& rows) {
    return rows.empty() ? 0 : rows.value(0, 0).toInt();
}

} // namespace

int RuleSetFor(TDmod& dm, const QString& pkno, int group, int variant, const QDate& date) {
    // The personal plan is looked up without the variant, so it applies to every shift variant of
    // the employee.
    const int personal = firstCode(
        dm.select("select mesaikod from perplanmes where pkno = ? and tarih = ?", {pkno, date}));
    // A personal row with code 0 or NULL counts as no choice and falls back to the group plan.
    if (personal != 0)
        return personal;
    return firstCode(dm.select("select mtkod from plana where gkod = ? and tarih = ? and agkod = ?",
                               {group, date, variant}));
}

int HolidayTypeFor(TDmod& dm, const QString& pkno, int group, const QDate& date) {
    const int personal = firstCode(
        dm.select("select tatilkod from perplantat where pkno = ? and tarih = ?", {pkno, date}));
    if (personal != 0)
        return personal;
    return firstCode(
        dm.select("select ttkod from plang where gkod = ? and tarih = ?", {group, date}));
}

} // namespace rules
