#include "timesheet/DailyComputation.h"

#include "common/Conversion.h"
#include "db/InsertBlocks.h"
#include "rules/CodeLists.h"

#include <QDateTime>
#include <QStringList>

namespace timesheet {

QString DailyActivityMessage(const QDate& start, const QDate& end) {
    return "Günlük Puantaj. " + DayText(start) + " ile " + DayText(end) + " tarihleri arası.";
}

DailyContext LoadDailyContext(TDmod& dm) {
    DailyContext ctx;
    std::vector<FieldInfo> fields;
    for (const rules::PayrollField& f : rules::PayrollFields(dm).list())
        fields.push_back({f.code, f.kind, f.surcharge, f.workArea, f.name});
    ctx.fields = FieldCatalog(std::move(fields));
    ctx.rounding = rules::LoadRounding(dm);
    for (rules::RuleSet& r : rules::RuleSets(dm).list())
        ctx.ruleSets.emplace(r.code, std::move(r));
    for (rules::HolidayType& h : rules::HolidayTypes(dm).list())
        ctx.holidayTypes.emplace(h.code, std::move(h));
    return ctx;
}

namespace {

QDate dateOf(const QVariant& v) {
    return v.isNull() ? QDate() : v.toDate();
}

std::optional<int> optionalInt(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// A duration column pair: text and minutes, or null and 0 below one minute. A text longer than
// the five-character column (100 hours and more) is left null; the minutes stay exact.
void bindDuration(db::Params& p, int minutes) {
    const QString text = MinutesToHourText(minutes);
    p << (minutes >= 1 && text.size() <= 5 ? QVariant(text) : QVariant()) << minutes;
}

QStringList insertColumns(const FieldCatalog& fields) {
    QStringList columns{"pkno",     "tarih",    "giris",        "cikis",        "status",
                        "sskd",     "bolum",    "devamsizliks", "devamsizlikd", "devamsizlikg",
                        "gecs",     "gecd",     "gecg",         "eksiks",       "eksikd",
                        "eksikg",   "erkens",   "erkend",       "erkeng",       "devcezas",
                        "devcezad", "geccezas", "geccezad",     "ekcezas",      "ekcezad",
                        "ercezas",  "ercezad",  "gircik"};
    for (const FieldInfo& f : fields.fields()) {
        const QString k = QString::number(f.code);
        columns << "saat" + k << "dakika" + k << "gun" + k;
    }
    return columns;
}

db::Params rowParams(const TimesheetRow& r) {
    db::Params p{r.pkno,    r.day,       r.entryText.left(5), r.exitText.left(5), r.status.left(30),
                 r.sskDays, r.department};
    bindDuration(p, r.absence);
    p << r.absenceFlag;
    bindDuration(p, r.late);
    p << r.lateFlag;
    bindDuration(p, r.missing);
    p << r.missingFlag;
    bindDuration(p, r.early);
    p << r.earlyFlag;
    bindDuration(p, r.absencePenalty);
    bindDuration(p, r.latePenalty);
    bindDuration(p, r.missingPenalty);
    bindDuration(p, r.earlyPenalty);
    p << (r.clocked ? QVariant(1) : QVariant());
    for (size_t i = 0; i < r.fieldMinutes.size(); ++i) {
        bindDuration(p, r.fieldMinutes[i]);
        p << (r.fieldDays[i] < 0 ? QVariant() : QVariant(r.fieldDays[i]));
    }
    return p;
}

// The statements of one run, prepared once in its transaction.
struct RunStatements {
    explicit RunStatements(db::Transaction& tr, const FieldCatalog& fields)
        : records(tr.prepare(
              "select gtarih,gsaat,gdakika,ctarih,csaat,cdakika,bolum from gircik where pkno=? "
              "and ((gtarih>=? and gtarih<=?) or (gtarih is null and ctarih>=? and ctarih<=?)) "
              "order by bolum,gtarih,ctarih,gdakika,cdakika,sira")),
          leaves(tr.prepare("select tarih,suresaat,basdakika,bitdakika,suredakika,otocik,ebalan,"
                            "mazeret from ozelizin where pkno=? and tarih>=? and tarih<=? "
                            "order by tarih,basdakika,bitdakika,sira")),
          personalRuleSets(tr.prepare(
              "select tarih,mesaikod from perplanmes where pkno=? and tarih>=? and tarih<=?")),
          personalHolidays(tr.prepare(
              "select tarih,tatilkod from perplantat where pkno=? and tarih>=? and tarih<=?")),
          groupRuleSets(tr.prepare(
              "select tarih,agkod,mtkod from plana where gkod=? and tarih>=? and tarih<=?")),
          groupHolidays(
              tr.prepare("select tarih,ttkod from plang where gkod=? and tarih>=? and tarih<=?")),
          deleteBefore(tr.prepare("delete from puantaj where pkno=? and tarih<?")),
          deleteAfter(tr.prepare("delete from puantaj where pkno=? and tarih>?")),
          deleteRange(tr.prepare("delete from puantaj where pkno=? and tarih>=? and tarih<=?")),
          inserts(tr, "puantaj", insertColumns(fields)) {}

    db::Statement records, leaves, personalRuleSets, personalHolidays, groupRuleSets, groupHolidays,
        deleteBefore, deleteAfter, deleteRange;
    db::InsertBlocks inserts;
};

// The first row of a date wins, as a look-up of that date would return it.
void readByDate(db::Statement& st, const db::Params& params, std::map<QDate, int>& out) {
    const db::Rows rows = st.select(params);
    for (const QVariantList& row : rows.data)
        out.emplace(dateOf(row[0]), row[1].toInt());
}

std::vector<ClockRecord> readRecords(RunStatements& s, const QString& pkno, const QDate& f,
                                     const QDate& l) {
    const db::Rows rows =
        s.records.select({pkno, f.addDays(-2), l.addDays(1), f.addDays(-1), l.addDays(1)});
    std::vector<ClockRecord> out;
    out.reserve(rows.data.size());
    for (const QVariantList& r : rows.data)
        out.push_back({dateOf(r[0]), r[1].toString(), r[2].toInt(), dateOf(r[3]), r[4].toString(),
                       r[5].toInt(), optionalInt(r[6])});
    return out;
}

std::vector<LeaveRow> readLeaves(RunStatements& s, const QString& pkno, const QDate& f,
                                 const QDate& l) {
    const db::Rows rows = s.leaves.select({pkno, f.addDays(-1), l.addDays(1)});
    std::vector<LeaveRow> out;
    out.reserve(rows.data.size());
    for (const QVariantList& r : rows.data)
        out.push_back({dateOf(r[0]), r[1].isNull(), r[2].toInt(), r[3].toInt(), r[4].toInt(),
                       r[5].toString().trimmed() == "-1", r[6].toInt(), r[7].toString()});
    return out;
}

struct GroupPlans {
    std::map<std::pair<QDate, int>, int> ruleSets;
    std::map<QDate, int> holidays;
};

GroupPlans readGroupPlans(RunStatements& s, int group, const QDate& start, const QDate& end) {
    GroupPlans g;
    const db::Rows rows = s.groupRuleSets.select({group, start, end});
    for (const QVariantList& r : rows.data)
        g.ruleSets.emplace(std::make_pair(dateOf(r[0]), r[1].toInt()), r[2].toInt());
    readByDate(s.groupHolidays, {group, start, end}, g.holidays);
    return g;
}

Employee employeeFrom(const QVariantList& r) {
    return {r[0].toString(), dateOf(r[1]), dateOf(r[2]), r[3].toInt(), r[4].toInt()};
}

class DailyRun {
public:
    DailyRun(TDmod& dm, db::Transaction& tr, const Selection& sel, const DailyObserver& obs)
        : ctx(LoadDailyContext(dm)), sel(sel), obs(obs), st(tr, ctx.fields) {
        for (rules::WorkGroup& g : rules::WorkGroups(dm).list())
            groups.emplace(g.code, std::move(g));
    }

    int rows = 0;

    // Writes the rows not yet written; the run may then commit.
    void finish() { st.inserts.flush(); }

    void employee(const Employee& e) {
        if (e.group != currentGroup) {
            currentGroup = e.group;
            groupPlans = readGroupPlans(st, e.group, sel.start, sel.end);
        }
        const QDate f = e.hired.isValid() ? std::max(sel.start, e.hired) : sel.start;
        const QDate l = e.left.isValid() ? std::min(sel.end, e.left) : sel.end;
        if (e.hired.isValid())
            st.deleteBefore.exec({e.pkno, e.hired});
        if (e.left.isValid())
            st.deleteAfter.exec({e.pkno, e.left});
        st.deleteRange.exec({e.pkno, f, l});
        if (obs.dayDone)
            obs.dayDone(0, DaysBetween(sel.start, sel.end));
        if (e.group < 1) {
            log(e.pkno + " Grubu Bulunamadı...");
            return;
        }
        if (f > sel.end || l < sel.start)
            return;
        // A code without a group row reads as a group without variants.
        static const rules::WorkGroup noGroup{};
        const auto group = groups.find(e.group);
        computeDays(e, group == groups.end() ? noGroup : group->second, f, l);
    }

private:
    void log(const QString& line) {
        if (obs.log)
            obs.log(line);
    }

    void computeDays(const Employee& e, const rules::WorkGroup& group, const QDate& f,
                     const QDate& l) {
        const std::vector<ClockRecord> records = readRecords(st, e.pkno, f, l);
        const std::vector<LeaveRow> leaves = readLeaves(st, e.pkno, f, l);
        EmployeePlans plans;
        readByDate(st.personalRuleSets, {e.pkno, f, l}, plans.personalRuleSets);
        readByDate(st.personalHolidays, {e.pkno, f, l}, plans.personalHolidays);
        plans.groupRuleSets = groupPlans.ruleSets;
        plans.groupHolidays = groupPlans.holidays;

        std::vector<TimesheetRow> out;
        DayComputation day(ctx, e, group, plans, out);
        std::vector<const ClockRecord*> dayRecords;
        std::vector<const LeaveRow*> dayLeaves;
        const int days = DaysBetween(sel.start, sel.end);
        int done = 0;
        for (QDate d = f; d <= l; d = d.addDays(1)) {
            dayRecords.clear();
            for (const ClockRecord& r : records)
                if (RecordMayBelongTo(r, d))
                    dayRecords.push_back(&r);
            dayLeaves.clear();
            for (const LeaveRow& leave : leaves)
                if (std::abs(d.daysTo(leave.date)) <= 1)
                    dayLeaves.push_back(&leave);
            day.computeDay(d, dayRecords, dayLeaves, [this](const QString& s) { log(s); });
            if (obs.dayDone)
                obs.dayDone(++done, days);
        }
        for (const TimesheetRow& row : out)
            st.inserts.add(rowParams(row));
        rows += int(out.size());
    }

    DailyContext ctx;
    const Selection& sel;
    const DailyObserver& obs;
    RunStatements st;
    std::unordered_map<int, rules::WorkGroup> groups;
    int currentGroup = -1;
    GroupPlans groupPlans;
};

QString timeText() {
    return QTime::currentTime().toString("hh:mm:ss");
}

} // namespace

DailyResult DailyComputation::run(const Selection& sel, const DailyObserver& obs) {
    DailyResult result;
    result.check = CheckSelection(sel);
    if (result.check != SelectionCheck::Passed)
        return result;
    const auto log = [&](const QString& line) {
        if (obs.log)
            obs.log(line);
    };

    const personnel::Condition c = SelectionCondition(sel);
    const QString where = c.empty() ? QString() : " where " + c.text;
    db::Transaction tr = dm.begin();
    const db::Rows people = tr.select("select pkno,igtarih,ictarih,grup,bolum from kimlik" + where +
                                          " order by grup,pkno",
                                      c.params);
    DailyRun run(dm, tr, sel, obs);
    result.employees = people.size();
    if (obs.started)
        obs.started(result.employees);
    log("*** Hesaplama İşlemi Başladı ***");
    log("İşlem Tarihi : " + DayText(QDate::currentDate()));
    log("İşlem Yapılan Personel Sayısı = " + QString::number(result.employees));
    log("Hesaplama Başlangıcı : " + timeText());

    for (int i = 0; i < people.size(); ++i) {
        run.employee(employeeFrom(people.data[i]));
        if (obs.employeeDone && !obs.employeeDone(i + 1, result.employees)) {
            tr.rollback();
            log("*** Hesaplama İşlemi İptal Edildi ***");
            log("Hesaplama Bitişi : " + timeText());
            result.outcome = RunOutcome::Stopped;
            return result;
        }
    }
    run.finish();
    tr.commit();
    result.rows = run.rows;
    log("*** Hesaplama İşlemi Tamamlandı ***");
    log("Hesaplama Bitişi : " + timeText());
    result.outcome = RunOutcome::Completed;
    return result;
}

} // namespace timesheet
