/*
 * Computes one monthly wage row for each selected employee and writes it into ucretler, all inside
 * one transaction. The run reads the matching kimlik rows ordered by pkno and walks them in
 * batches. For each batch, one slot-block statement sums the employees' puantaj rows and another
 * deletes their existing rows for the exact period. Each employee is then combined with the
 * group's pay period, extra earnings and payments, and ComputeWageRow builds the row. Rows are
 * buffered in InsertBlocks, so every delete is preceded by a flush and the run ends with a final
 * flush before commit.
 */
#include "timesheet/MonthlyComputation.h"

#include "common/Conversion.h"
#include "db/InsertBlocks.h"
#include "db/SlotQueries.h"
#include "rules/CodeLists.h"
#include "timesheet/DailyComputation.h"

#include <QSet>
#include <QStringList>

#include <unordered_map>

namespace timesheet {

// Builds the Turkish activity-log text from the two dates as rendered by DayText.
QString MonthlyActivityMessage(const QDate& start, const QDate& end) {
    return "Aylık Puantaj. " + DayText(start) + " ile " + DayText(end) + " tarihleri arası.";
}

namespace {

QDate dateOf(const QVariant& v) {
    return v.isNull() ? QDate() : v.toDate();
}

// Turns minutes into the hour text stored in the wage row. Zero or negative minutes give null, and
// so does any text longer than seven characters, so the column is left empty rather than holding
// an oversized value.
QVariant timeText(int minutes) {
    if (minutes <= 0)
        return QVariant();
    const QString text = MinutesToHourText(minutes);
    return text.size() <= 7 ? QVariant(text) : QVariant();
}

// The puantaj totals of many employees, a row per employee tagged with its slot k.
QString totalsSql(const FieldCatalog& fields) {
    // The fourteen fixed sums come first, in the order totalsFrom reads them into PeriodTotals.
    // After them comes one dakika/gun pair per catalog field, in catalog order.
    QStringList sums{"devamsizlikd", "devcezad", "eksikd",  "ekcezad", "gecd",
                     "geccezad",     "erkend",   "ercezad", "gircik",  "sskd",
                     "devamsizlikg", "eksikg",   "gecg",    "erkeng"};
    for (const FieldInfo& f : fields.fields()) {
        const QString k = QString::number(f.code);
        sums << "dakika" + k << "gun" + k;
    }
    // Output column s<i> receives sum i, and column k names the slot that produced the row. With
    // two catalog fields, for example, there are 18 sums, s0 through s17.
    QStringList returns{"k smallint"}, into;
    for (int i = 0; i < sums.size(); ++i) {
        sums[i] = "sum(" + sums[i] + ")";
        returns << QStringLiteral("s%1 integer").arg(i);
        into << QStringLiteral(":s%1").arg(i);
    }
    // Each slot takes a card and a from/to date, and a slot with a null card yields no row. An
    // aggregate select with no group by always returns one row, so every filled slot suspends
    // exactly one row.
    return db::SlotBlock("p%1 type of column puantaj.pkno = ?, f%1 date = ?, t%1 date = ?",
                         "if (p%1 is not null) then begin select " + sums.join(',') +
                             " from puantaj where pkno=:p%1 and tarih>=:f%1 and tarih<=:t%1 "
                             "into " +
                             into.join(',') + "; k=%1; suspend; end",
                         kEmployeesAtOnce, returns.join(", "));
}

// The rows of exactly the period of the employees that have one. Without the plan the engine
// may take the period index, which holds every row of the period written so far, and the run
// grows with the square of its persons.
QString removeSql() {
    // Slots whose card is null delete nothing, so removeOldRows can leave empty positions for
    // employees that have no row to replace.
    return db::SlotBlock("p%1 type of column ucretler.pkno = ?, b%1 date = ?, e%1 date = ?",
                         "if (p%1 is not null) then delete from ucretler where pkno=:p%1 and "
                         "bastar=:b%1 and bittar=:e%1 "
                         "plan (ucretler index (ix_ucretler_pkno_bastar));",
                         kEmployeesAtOnce);
}

// The column order here must match, position for position, the values rowParams pushes: four keys,
// then saat/ucret/gun per field, then the fixed columns.
QStringList insertColumns(const FieldCatalog& fields) {
    QStringList c{"pkno", "bastar", "bittar", "donem"};
    for (const FieldInfo& f : fields.fields()) {
        const QString k = QString::number(f.code);
        c << "saat" + k << "ucret" + k << "gun" + k;
    }
    c << QString("devs,devu,devg,devcezas,devcezau,gecs,gecu,gecg,geccezas,geccezau,ers,eru,erg,"
                 "ercezas,ercezau,eks,eku,ekg,ekcezas,ekcezau,ncsaat,ncgun,ncucret,fmsaat,"
                 "fmucret,ex1,ex2,ex3,ex4,ex5,ex6,ekkes,ekkaz,ays,ayu,yolu,yemeku,ncodenen,"
                 "fmodenen,sskg,topeks,devir")
             .split(',');
    return c;
}

// A row of the totals block (its slot first).
PeriodTotals totalsFrom(const QVariantList& r, const FieldCatalog& fields) {
    PeriodTotals t;
    t.minutes.assign(fields.slotCount(), 0);
    t.days.assign(fields.slotCount(), 0);
    // Pointers in the same order as the first fourteen sums of totalsSql. Column 0 is the slot, so
    // fixed value i is read from column i+1.
    int* fixed[] = {&t.absence,     &t.absencePenalty, &t.missing,    &t.missingPenalty,
                    &t.late,        &t.latePenalty,    &t.early,      &t.earlyPenalty,
                    &t.clockedDays, &t.insuredDays,    &t.absentDays, &t.missingDays,
                    &t.lateDays,    &t.earlyDays};
    for (int i = 0; i < 14; ++i)
        *fixed[i] = r[i + 1].toInt();
    // Field pairs start right after slot + 14 fixed sums. The vectors are indexed by field code,
    // so each code must be below fields.slotCount().
    int col = 15;
    for (const FieldInfo& f : fields.fields()) {
        t.minutes[f.code] = r[col++].toInt();
        t.days[f.code] = qint16(r[col++].toInt());
    }
    return t;
}

// Pushes values in exactly the insertColumns order. Minutes go through timeText, so zero durations
// are stored as null. The trailing 0.0 fills devir.
db::Params rowParams(const WageRow& w) {
    db::Params p{w.pkno, w.start, w.end, w.period};
    for (size_t i = 0; i < w.fieldMinutes.size(); ++i)
        p << timeText(w.fieldMinutes[i]) << w.fieldAmounts[i] << w.fieldDays[i];
    p << timeText(w.absence) << w.absenceAmount << w.absentDays;
    p << timeText(w.absencePenalty) << w.absencePenaltyAmount;
    p << timeText(w.late) << w.lateAmount << w.lateDays;
    p << timeText(w.latePenalty) << w.latePenaltyAmount;
    p << timeText(w.early) << w.earlyAmount << w.earlyDays;
    p << timeText(w.earlyPenalty) << w.earlyPenaltyAmount;
    p << timeText(w.missing) << w.missingAmount << w.missingDays;
    p << timeText(w.missingPenalty) << w.missingPenaltyAmount;
    p << timeText(w.normalMinutes) << w.normalDays << w.normalAmount;
    p << timeText(w.overtimeMinutes) << w.overtimeAmount;
    // Each of the six extra columns is null when the employee had no avans row of that kind.
    for (const std::optional<double>& e : w.extras)
        p << (e ? QVariant(*e) : QVariant());
    p << w.deductions << w.earnings << w.adjustmentText << w.adjustmentAmount << w.transport
      << w.meal << w.paidNormal << w.paidOvertime << w.insuredDays << timeText(w.shortfall) << 0.0;
    return p;
}

struct MonthlyStatements {
    // All statements are prepared once per run and reused for every batch and employee. The totals
    // statement depends on the field catalog, because its column list is built from it.
    MonthlyStatements(db::Transaction& tr, const FieldCatalog& fields)
        : extras(tr.prepare("select turkod,sum(miktar) from avans where pkno=? and tarih>=? "
                            "and tarih<=? group by pkno,turkod")),
          totals(tr.prepare(totalsSql(fields))),
          period(tr.prepare("select kod,ad,grup,bastar,bittar,acesaat,sskace,acfsaat,sskacf,"
                            "ebalan,cbalan from donem where grup=? and bastar=? and bittar=?")),
          payments(tr.prepare(
              "select nodenen,fmodenen from odeme where pkno=? and bastar=? and bittar=?")),
          removes(tr.prepare(removeSql())), inserts(tr, "ucretler", insertColumns(fields)) {}

    db::Statement extras, totals, period, payments, removes;
    db::InsertBlocks inserts;
};

// The cards that have rows for the period in the tables looked up per person: the others
// need no look-up there.
class CardsWithRows {
public:
    // Three distinct-card queries run once per run. avans is matched by date range, while odeme
    // and ucretler are matched on exact period bounds, which are the same conditions the
    // per-person statements use.
    CardsWithRows(db::Transaction& tr, const QDate& start, const QDate& end)
        : extras(cards(tr, "select distinct pkno from avans where tarih>=? and tarih<=?",
                       {start, end})),
          payments(cards(tr, "select distinct pkno from odeme where bastar=? and bittar=?",
                         {start, end})),
          wages(cards(tr, "select distinct pkno from ucretler where bastar=? and bittar=?",
                      {start, end})) {}

    // Cards are stored and looked up through db::ComparedText, so both sides are normalised the
    // same way before comparing.
    bool hasExtras(const QString& card) const { return extras.contains(db::ComparedText(card)); }
    bool hasPayments(const QString& card) const {
        return payments.contains(db::ComparedText(card));
    }
    bool hasWages(const QString& card) const { return wages.contains(db::ComparedText(card)); }
    // Called after an employee's row is queued, so a later occurrence of the same card sees a row
    // to delete.
    void addWages(const QString& card) { wages.insert(db::ComparedText(card)); }

private:
    static QSet<QString> cards(db::Transaction& tr, const QString& sql, const db::Params& params) {
        QSet<QString> set;
        for (const QVariantList& r : tr.select(sql, params).data)
            set.insert(db::ComparedText(r[0].toString()));
        return set;
    }

    QSet<QString> extras, payments, wages;
};

// Returns nullopt when the group has no period with exactly these dates. Otherwise the first row
// is mapped field by field into PayPeriod, and null dates become invalid QDates.
std::optional<rules::PayPeriod> readPeriod(db::Statement& st, int group, const QDate& start,
                                           const QDate& end) {
    const db::Rows rows = st.select({group, start, end});
    if (rows.empty())
        return std::nullopt;
    const QVariantList& r = rows.data.front();
    return rules::PayPeriod{r[0].toInt(), r[1].toString(), r[2].toInt(), dateOf(r[3]),
                            dateOf(r[4]), r[5].toInt(),    r[6].toInt(), r[7].toInt(),
                            r[8].toInt(), r[9].toInt(),    r[10].toInt()};
}

// The days an employee's totals count.
std::pair<QDate, QDate> countedDays(const QVariantList& person, const Selection& sel) {
    // Uses columns 2 and 3 of the kimlik row (igtarih, ictarih) together with the selection.
    return EmploymentDays(sel, dateOf(person[2]), dateOf(person[3]));
}

// The totals of the employees from `from` to `end` of people, in one round trip.
std::vector<PeriodTotals> readTotals(db::Statement& totals, const db::Rows& people, int from,
                                     int end, const Selection& sel, const FieldCatalog& fields) {
    // Three parameters per employee, in slot order: card, then first and last counted day.
    db::Params params;
    for (int i = from; i < end; ++i) {
        const auto [f, t] = countedDays(people.data[size_t(i)], sel);
        params << people.data[size_t(i)][0] << f << t;
    }
    // Pads to the full slot count with nulls, so a short final batch still binds every
    // placeholder.
    params.resize(kEmployeesAtOnce * 3); // the slots without an employee read nothing
    std::vector<PeriodTotals> out(size_t(end - from));
    // Column 0 is the slot k, which is the employee's offset within the batch, so the rows can
    // come back in any order.
    for (const QVariantList& r : totals.select(params).data)
        out[size_t(r[0].toInt())] = totalsFrom(r, fields);
    return out;
}

// Deletes the rows of the period of those employees that have one, in one round trip. The rows
// of earlier employees are written first, since a number may stand twice in the personnel.
void removeOldRows(MonthlyStatements& st, const CardsWithRows& having, const db::Rows& people,
                   int from, int end, const Selection& sel) {
    // Only employees already holding a row for this period fill their slot. The others get three
    // nulls so that slot positions stay aligned.
    db::Params params;
    bool any = false;
    for (int i = from; i < end; ++i) {
        const QVariant& pkno = people.data[size_t(i)][0];
        if (having.hasWages(pkno.toString())) {
            params << pkno << sel.start << sel.end;
            any = true;
        } else {
            params << QVariant() << QVariant() << QVariant();
        }
    }
    // When nobody in the batch has a row, both the flush and the delete are skipped.
    if (!any)
        return;
    // Buffered inserts must reach the table first. Otherwise a card repeated in the personnel list
    // would have its earlier row, still in the buffer, escape the delete and end up stored twice.
    st.inserts.flush();
    params.resize(kEmployeesAtOnce * 3);
    st.removes.run(params);
}

// What the wage row of an employee starts from: the row of kimlik and the totals.
MonthlyInput employeeInput(const QVariantList& person, const Selection& sel, PeriodTotals totals) {
    // Indices follow the kimlik select in run: 0 pkno, 5 maas, 7 msucret, 8 gyemucret, 9 gyucret.
    // Column 6 (nsucret) is not used.
    MonthlyInput in;
    in.pkno = person[0].toString();
    in.start = sel.start;
    in.end = sel.end;
    in.totals = std::move(totals);
    in.salary = person[5].toDouble();
    in.overtimeWage = person[7].toDouble();
    in.meal = person[8].toDouble();
    in.transport = person[9].toDouble();
    return in;
}

// The extra earnings of the days counted and the payments of the period, for the employees
// that have any.
void readExtrasAndPayments(MonthlyStatements& st, const CardsWithRows& having, const QDate& from,
                           const QDate& to, const Selection& sel, MonthlyInput& in) {
    // Extras are summed over the counted days from..to, grouped by kind. A null kind is kept as
    // nullopt.
    if (having.hasExtras(in.pkno))
        for (const QVariantList& e : st.extras.select({in.pkno, from, to}).data)
            in.extras.push_back(
                {e[0].isNull() ? std::nullopt : std::optional<int>(e[0].toInt()), e[1].toDouble()});
    if (!having.hasPayments(in.pkno))
        return;
    // Payments are matched on the selection's exact period. Only the first row is used, and
    // without one both paid values stay 0.
    const db::Rows paid = st.payments.select({in.pkno, sel.start, sel.end});
    if (!paid.empty()) {
        in.paidNormal = paid.data.front()[0].toDouble();
        in.paidOvertime = paid.data.front()[1].toDouble();
    }
}

} // namespace

MonthlyResult MonthlyComputation::run(const Selection& sel, const MonthlyObserver& obs) {
    MonthlyResult result;
    // An invalid selection returns at once, with employees at 0 and nothing written.
    result.check = CheckSelection(sel);
    if (result.check != SelectionCheck::Passed)
        return result;

    const DailyContext daily = LoadDailyContext(dm);
    MonthlyContext ctx{daily.fields, daily.rounding, rules::LoadPenaltyRouting(dm)};
    // Maps group code to period working minutes. A group missing from the map is treated as 0
    // further down.
    std::unordered_map<int, int> periodMinutes;
    for (const rules::WorkGroup& g : rules::WorkGroups(dm).list())
        periodMinutes.emplace(g.code, g.periodMinutes);

    const personnel::Condition c = SelectionCondition(sel);
    db::Transaction tr = dm.begin();
    // Ordering by pkno puts any repeated card in a later position, which removeOldRows relies on
    // to replace the earlier row.
    const db::Rows people =
        tr.select("select pkno,bolum,igtarih,ictarih,grup,maas,nsucret,msucret,gyemucret,gyucret "
                  "from kimlik" +
                      (c.empty() ? QString() : " where " + c.text) + " order by pkno",
                  c.params);
    MonthlyStatements st(tr, ctx.fields);
    CardsWithRows having(tr, sel.start, sel.end);
    result.employees = people.size();
    if (obs.started)
        obs.started(result.employees);

    // The period is cached for the last group seen. People are sorted by card rather than group,
    // so it is re-read each time the group differs from the previous employee's.
    int currentGroup = -1;
    std::optional<rules::PayPeriod> period;
    for (int from = 0; from < people.size();) {
        const int end = EmployeesTogetherEnd(people, from);
        std::vector<PeriodTotals> totals =
            readTotals(st.totals, people, from, end, sel, ctx.fields);
        // Runs after the totals are read and before any row of this batch is added, so each
        // batch's new rows are written into a period already cleared of their old rows.
        removeOldRows(st, having, people, from, end, sel);
        for (int i = from; i < end; ++i) {
            const QVariantList& p = people.data[size_t(i)];
            const QString pkno = p[0].toString();
            const auto [f, t] = countedDays(p, sel);
            const int group = p[4].toInt();
            if (group != currentGroup) {
                currentGroup = group;
                period = readPeriod(st.period, group, sel.start, sel.end);
            }

            MonthlyInput in = employeeInput(p, sel, std::move(totals[size_t(i - from)]));
            // The fixed period adjustment applies only when the counted days span the whole
            // selection, for example when the employee was neither hired nor left inside it.
            in.coversWholePeriod = f == sel.start && t == sel.end;
            in.period = period;
            const auto minutes = periodMinutes.find(group);
            in.periodMinutes = minutes == periodMinutes.end() ? 0 : minutes->second;
            // A zero rate still yields a row. Salary-based amounts come out as 0, and a warning
            // names the card and the group.
            if (in.periodMinutes == 0)
                result.warnings << pkno + " kart numaralı personelin grubunun (" +
                                       QString::number(group) +
                                       ") dönemlik çalışma saati tanımlı değil; maaş dakika "
                                       "ücreti 0 alındı.";
            readExtrasAndPayments(st, having, f, t, sel, in);
            const WageRow row = ComputeWageRow(ctx, std::move(in));
            if (obs.employeeDone)
                obs.employeeDone(i + 1, result.employees);
            // Rows are buffered and written in blocks. The final flush below sends the rest before
            // the single commit.
            st.inserts.add(rowParams(row));
            having.addWages(pkno);
        }
        from = end;
    }
    st.inserts.flush();
    tr.commit();
    return result;
}

} // namespace timesheet
