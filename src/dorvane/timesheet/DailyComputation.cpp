#include "timesheet/DailyComputation.h"

#include "common/Conversion.h"
#include "db/InsertBlocks.h"
#include "db/SlotQueries.h"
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

// The rows of an employee outside the days of employment, and those of the days computed.
QString deleteSql() {
    return db::SlotBlock(
        "p%1 type of column puantaj.pkno = ?, h%1 date = ?, e%1 date = ?, f%1 date = ?, "
        "l%1 date = ?",
        "if (p%1 is not null) then begin "
        "if (h%1 is not null) then delete from puantaj where pkno=:p%1 and tarih<:h%1; "
        "if (e%1 is not null) then delete from puantaj where pkno=:p%1 and tarih>:e%1; "
        "delete from puantaj where pkno=:p%1 and tarih>=:f%1 and tarih<=:l%1; end",
        kEmployeesAtOnce);
}

// The statements that read what the computation of employees needs, one statement per table for
// all of them.
struct EmployeeReads {
    explicit EmployeeReads(db::Transaction& tr)
        : records(tr.prepare(db::SlotQuery(
              "gtarih,gsaat,gdakika,ctarih,csaat,cdakika,bolum,sira from gircik where pkno=? "
              "and ((gtarih>=? and gtarih<=?) or (gtarih is null and ctarih>=? and ctarih<=?))",
              kEmployeesAtOnce, "8,2,5,4,7,9"))),
          leaves(tr.prepare(db::SlotQuery(
              "tarih,suresaat,basdakika,bitdakika,suredakika,otocik,ebalan,mazeret,sira "
              "from ozelizin where pkno=? and tarih>=? and tarih<=?",
              kEmployeesAtOnce, "2,4,5,10"))),
          personalRuleSets(tr.prepare(
              db::SlotQuery("tarih,mesaikod from perplanmes where pkno=? and tarih>=? and tarih<=?",
                            kEmployeesAtOnce))),
          personalHolidays(tr.prepare(
              db::SlotQuery("tarih,tatilkod from perplantat where pkno=? and tarih>=? and tarih<=?",
                            kEmployeesAtOnce))) {}

    db::Statement records, leaves, personalRuleSets, personalHolidays;
};

// The statements of one run, prepared once in its transaction.
struct RunStatements {
    RunStatements(db::Transaction& tr, const FieldCatalog& fields, db::BackgroundWrites& writes)
        : groupRuleSets(tr.prepare(
              "select tarih,agkod,mtkod from plana where gkod=? and tarih>=? and tarih<=?")),
          groupHolidays(
              tr.prepare("select tarih,ttkod from plang where gkod=? and tarih>=? and tarih<=?")),
          deletes(tr.prepare(deleteSql())), inserts(tr, "puantaj", insertColumns(fields), &writes) {
    }

    db::Statement groupRuleSets, groupHolidays, deletes;
    db::InsertBlocks inserts;
};

// What the computation of one employee reads.
struct EmployeeData {
    std::vector<ClockRecord> records;
    std::vector<LeaveRow> leaves;
    EmployeePlans plans;
};

// The first row of a date wins, as a look-up of that date would return it.
void readByDate(const QVariantList& row, int first, std::map<QDate, int>& out) {
    out.emplace(dateOf(row[first]), row[first + 1].toInt());
}

// Reads what the employees need.
std::vector<EmployeeData> readEmployees(EmployeeReads& s, const std::vector<Employee>& employees,
                                        const Selection& sel) {
    db::Params records, ranges, widerRanges;
    for (const Employee& e : employees) {
        const auto [f, l] = EmploymentDays(sel, e.hired, e.left);
        records << e.pkno << f.addDays(-2) << l.addDays(1) << f.addDays(-1) << l.addDays(1);
        widerRanges << e.pkno << f.addDays(-1) << l.addDays(1);
        ranges << e.pkno << f << l;
    }
    // The slots without an employee read nothing.
    records.resize(kEmployeesAtOnce * 5);
    widerRanges.resize(kEmployeesAtOnce * 3);
    ranges.resize(kEmployeesAtOnce * 3);
    std::vector<EmployeeData> out(employees.size());
    for (const QVariantList& r : s.records.select(records).data)
        out[size_t(r[0].toInt())].records.push_back({dateOf(r[1]), r[2].toString(), r[3].toInt(),
                                                     dateOf(r[4]), r[5].toString(), r[6].toInt(),
                                                     optionalInt(r[7])});
    for (const QVariantList& r : s.leaves.select(widerRanges).data)
        out[size_t(r[0].toInt())].leaves.push_back(
            {dateOf(r[1]), r[2].isNull(), r[3].toInt(), r[4].toInt(), r[5].toInt(),
             r[6].toString().trimmed() == "-1", r[7].toInt(), r[8].toString()});
    for (const QVariantList& r : s.personalRuleSets.select(ranges).data)
        readByDate(r, 1, out[size_t(r[0].toInt())].plans.personalRuleSets);
    for (const QVariantList& r : s.personalHolidays.select(ranges).data)
        readByDate(r, 1, out[size_t(r[0].toInt())].plans.personalHolidays);
    return out;
}

db::Transaction connectAndBegin(TDmod& connection, const QString& database) {
    connection.connect(database);
    return connection.begin();
}

// Reads what the next employees need on a connection and a thread of its own, while the run's
// connection writes the rows of the current ones: a connection runs one call at a time, and
// through a server each call waits for its answer. Its transaction reads committed, as the run's
// does, so it sees what the run's would see: the run writes none of the tables read here.
class EmployeeReader {
public:
    EmployeeReader(const QString& database, const Selection& sel)
        : sel(sel), tr(connectAndBegin(connection, database)), st(tr) {}

    // One read at a time: the next is given once the earlier one is collected.
    std::future<std::vector<EmployeeData>> read(std::vector<Employee> employees) {
        return thread.postRead(
            [this, employees = std::move(employees)] { return readEmployees(st, employees, sel); });
    }

private:
    const Selection& sel;
    TDmod connection;
    db::Transaction tr;
    EmployeeReads st;
    db::BackgroundWrites thread; // last, so that its thread ends before the statements go
};

// The parameters of the delete of the employees' old rows (a run computes them anew).
db::Params oldRows(const std::vector<Employee>& employees, const Selection& sel) {
    db::Params params;
    for (const Employee& e : employees) {
        const auto [f, l] = EmploymentDays(sel, e.hired, e.left);
        params << e.pkno << (e.hired.isValid() ? QVariant(e.hired) : QVariant())
               << (e.left.isValid() ? QVariant(e.left) : QVariant()) << f << l;
    }
    params.resize(kEmployeesAtOnce * 5); // the slots without an employee delete nothing
    return params;
}

struct GroupPlans {
    std::map<std::pair<QDate, int>, int> ruleSets;
    std::map<QDate, int> holidays;
};

GroupPlans readGroupPlans(RunStatements& s, int group, const QDate& start, const QDate& end) {
    GroupPlans g;
    for (const QVariantList& r : s.groupRuleSets.select({group, start, end}).data)
        g.ruleSets.emplace(std::make_pair(dateOf(r[0]), r[1].toInt()), r[2].toInt());
    for (const QVariantList& r : s.groupHolidays.select({group, start, end}).data)
        readByDate(r, 0, g.holidays);
    return g;
}

Employee employeeFrom(const QVariantList& r) {
    return {r[0].toString(), dateOf(r[1]), dateOf(r[2]), r[3].toInt(), r[4].toInt()};
}

class DailyRun {
public:
    DailyRun(TDmod& dm, db::Transaction& tr, const Selection& sel, const DailyObserver& obs)
        : ctx(LoadDailyContext(dm)), sel(sel), obs(obs), st(tr, ctx.fields, writes),
          reader(dm.database(), sel) {
        for (rules::WorkGroup& g : rules::WorkGroups(dm).list())
            groups.emplace(g.code, std::move(g));
    }
    // The writing thread is done before the statements go.
    ~DailyRun() { writes.drop(); }

    int rows = 0;

    // Writes the rows not yet written; the run may then commit.
    void finish() {
        st.inserts.flush();
        writes.wait();
    }
    // The run is taken back: rows not yet written are forgotten.
    void abandon() { writes.drop(); }

    // Reads what the employees need while the run computes and writes the employees before.
    std::future<std::vector<EmployeeData>> read(std::vector<Employee> employees) {
        return reader.read(std::move(employees));
    }

    // Deletes the employees' old rows after the rows of earlier employees are written, since an
    // employee number may stand twice in the personnel.
    void deleteOldRows(const std::vector<Employee>& employees) {
        st.inserts.flush();
        writes.post(st.deletes, oldRows(employees, sel));
    }

    void employee(const Employee& e, EmployeeData& data) {
        if (e.group != currentGroup) {
            currentGroup = e.group;
            writes.wait();
            groupPlans = readGroupPlans(st, e.group, sel.start, sel.end);
        }
        const auto [f, l] = EmploymentDays(sel, e.hired, e.left);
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
        computeDays(e, group == groups.end() ? noGroup : group->second, f, l, data);
    }

private:
    void log(const QString& line) {
        if (obs.log)
            obs.log(line);
    }

    void computeDays(const Employee& e, const rules::WorkGroup& group, const QDate& f,
                     const QDate& l, EmployeeData& data) {
        const std::vector<ClockRecord>& records = data.records;
        const std::vector<LeaveRow>& leaves = data.leaves;
        EmployeePlans& plans = data.plans;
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
    // The rows are inserted on a thread of their own while the next employees are computed.
    db::BackgroundWrites writes;
    RunStatements st;
    EmployeeReader reader;
    std::unordered_map<int, rules::WorkGroup> groups;
    int currentGroup = -1;
    GroupPlans groupPlans;
};

// The employees from the given one on that are read and deleted together.
std::vector<Employee> nextEmployees(const db::Rows& people, int from) {
    std::vector<Employee> out;
    const int end = EmployeesTogetherEnd(people, from);
    for (int i = from; i < end; ++i)
        out.push_back(employeeFrom(people.data[size_t(i)]));
    return out;
}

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

    int done = 0;
    std::vector<Employee> employees = nextEmployees(people, 0);
    std::future<std::vector<EmployeeData>> read = run.read(employees);
    while (!employees.empty()) {
        std::vector<EmployeeData> data = read.get();
        run.deleteOldRows(employees);
        std::vector<Employee> next = nextEmployees(people, done + int(employees.size()));
        if (!next.empty())
            read = run.read(next);
        for (size_t i = 0; i < employees.size(); ++i) {
            run.employee(employees[i], data[i]);
            ++done;
            if (obs.employeeDone && !obs.employeeDone(done, result.employees)) {
                run.abandon();
                tr.rollback();
                log("*** Hesaplama İşlemi İptal Edildi ***");
                log("Hesaplama Bitişi : " + timeText());
                result.outcome = RunOutcome::Stopped;
                return result;
            }
        }
        employees = std::move(next);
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
