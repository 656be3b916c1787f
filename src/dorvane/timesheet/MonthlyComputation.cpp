#include "timesheet/MonthlyComputation.h"

#include "common/Conversion.h"
#include "rules/CodeLists.h"
#include "timesheet/DailyComputation.h"

#include <QSet>
#include <QStringList>

#include <unordered_map>

namespace timesheet {

QString MonthlyActivityMessage(const QDate& start, const QDate& end) {
    return "Aylık Puantaj. " + DayText(start) + " ile " + DayText(end) + " tarihleri arası.";
}

namespace {

QDate dateOf(const QVariant& v) {
    return v.isNull() ? QDate() : v.toDate();
}

QVariant timeText(int minutes) {
    if (minutes <= 0)
        return QVariant();
    const QString text = MinutesToHourText(minutes);
    return text.size() <= 7 ? QVariant(text) : QVariant();
}

QString sumStatement(const FieldCatalog& fields) {
    QString sql = "select sum(devamsizlikd),sum(devcezad),sum(eksikd),sum(ekcezad),sum(gecd),"
                  "sum(geccezad),sum(erkend),sum(ercezad),sum(gircik),sum(sskd),"
                  "sum(devamsizlikg),sum(eksikg),sum(gecg),sum(erkeng)";
    for (const FieldInfo& f : fields.fields()) {
        const QString k = QString::number(f.code);
        sql += ",sum(dakika" + k + "),sum(gun" + k + ")";
    }
    return sql + " from puantaj where pkno=? and tarih>=? and tarih<=?";
}

QString insertStatement(const FieldCatalog& fields) {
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
    return "insert into ucretler (" + c.join(',') + ") values (" +
           QStringList(c.size(), "?").join(',') + ")";
}

PeriodTotals totalsFrom(const db::Rows& rows, const FieldCatalog& fields) {
    PeriodTotals t;
    t.minutes.assign(fields.slotCount(), 0);
    t.days.assign(fields.slotCount(), 0);
    if (rows.empty())
        return t;
    const QVariantList& r = rows.data.front();
    int* fixed[] = {&t.absence,     &t.absencePenalty, &t.missing,    &t.missingPenalty,
                    &t.late,        &t.latePenalty,    &t.early,      &t.earlyPenalty,
                    &t.clockedDays, &t.insuredDays,    &t.absentDays, &t.missingDays,
                    &t.lateDays,    &t.earlyDays};
    for (int i = 0; i < 14; ++i)
        *fixed[i] = r[i].toInt();
    int col = 14;
    for (const FieldInfo& f : fields.fields()) {
        t.minutes[f.code] = r[col++].toInt();
        t.days[f.code] = qint16(r[col++].toInt());
    }
    return t;
}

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
    for (const std::optional<double>& e : w.extras)
        p << (e ? QVariant(*e) : QVariant());
    p << w.deductions << w.earnings << w.adjustmentText << w.adjustmentAmount << w.transport
      << w.meal << w.paidNormal << w.paidOvertime << w.insuredDays << timeText(w.shortfall) << 0.0;
    return p;
}

struct MonthlyStatements {
    MonthlyStatements(db::Transaction& tr, const FieldCatalog& fields)
        : extras(tr.prepare("select turkod,sum(miktar) from avans where pkno=? and tarih>=? "
                            "and tarih<=? group by pkno,turkod")),
          totals(tr.prepare(sumStatement(fields))),
          period(tr.prepare("select kod,ad,grup,bastar,bittar,acesaat,sskace,acfsaat,sskacf,"
                            "ebalan,cbalan from donem where grup=? and bastar=? and bittar=?")),
          payments(tr.prepare(
              "select nodenen,fmodenen from odeme where pkno=? and bastar=? and bittar=?")),
          // Without the plan the engine may take the period index, which holds every row
          // of the period written so far, and the run grows with the square of its persons.
          remove(tr.prepare("delete from ucretler where pkno=? and bastar=? and bittar=? "
                            "plan (ucretler index (ix_ucretler_pkno_bastar))")),
          insert(tr.prepare(insertStatement(fields))) {}

    db::Statement extras, totals, period, payments, remove, insert;
};

// The cards that have rows for the period in the tables looked up per person: the others
// need no look-up there.
class CardsWithRows {
public:
    CardsWithRows(db::Transaction& tr, const QDate& start, const QDate& end)
        : extras(cards(tr, "select distinct pkno from avans where tarih>=? and tarih<=?",
                       {start, end})),
          payments(cards(tr, "select distinct pkno from odeme where bastar=? and bittar=?",
                         {start, end})),
          wages(cards(tr, "select distinct pkno from ucretler where bastar=? and bittar=?",
                      {start, end})) {}

    bool hasExtras(const QString& card) const { return extras.contains(db::ComparedText(card)); }
    bool hasPayments(const QString& card) const {
        return payments.contains(db::ComparedText(card));
    }
    bool hasWages(const QString& card) const { return wages.contains(db::ComparedText(card)); }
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

} // namespace

MonthlyResult MonthlyComputation::run(const Selection& sel, const MonthlyObserver& obs) {
    MonthlyResult result;
    result.check = CheckSelection(sel);
    if (result.check != SelectionCheck::Passed)
        return result;

    const DailyContext daily = LoadDailyContext(dm);
    MonthlyContext ctx{daily.fields, daily.rounding, rules::LoadPenaltyRouting(dm)};
    std::unordered_map<int, int> periodMinutes;
    for (const rules::WorkGroup& g : rules::WorkGroups(dm).list())
        periodMinutes.emplace(g.code, g.periodMinutes);

    const personnel::Condition c = SelectionCondition(sel);
    db::Transaction tr = dm.begin();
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

    int currentGroup = -1;
    std::optional<rules::PayPeriod> period;
    for (int i = 0; i < people.size(); ++i) {
        const QVariantList& p = people.data[i];
        const QString pkno = p[0].toString();
        const QDate hired = dateOf(p[2]);
        const QDate left = dateOf(p[3]);
        const int group = p[4].toInt();
        const QDate from = hired.isValid() ? std::max(sel.start, hired) : sel.start;
        const QDate to = left.isValid() ? std::min(sel.end, left) : sel.end;
        if (group != currentGroup) {
            currentGroup = group;
            period = readPeriod(st.period, group, sel.start, sel.end);
        }

        MonthlyInput in;
        in.pkno = pkno;
        in.start = sel.start;
        in.end = sel.end;
        in.coversWholePeriod = from == sel.start && to == sel.end;
        in.totals = totalsFrom(st.totals.select({pkno, from, to}), ctx.fields);
        in.period = period;
        const auto minutes = periodMinutes.find(group);
        in.periodMinutes = minutes == periodMinutes.end() ? 0 : minutes->second;
        if (in.periodMinutes == 0)
            result.warnings << pkno + " kart numaralı personelin grubunun (" +
                                   QString::number(group) +
                                   ") dönemlik çalışma saati tanımlı değil; maaş dakika ücreti 0 "
                                   "alındı.";
        in.salary = p[5].toDouble();
        in.overtimeWage = p[7].toDouble();
        in.meal = p[8].toDouble();
        in.transport = p[9].toDouble();
        if (having.hasExtras(pkno))
            for (const QVariantList& e : st.extras.select({pkno, from, to}).data)
                in.extras.push_back(
                    {e[0].isNull() ? std::nullopt : std::optional<int>(e[0].toInt()),
                     e[1].toDouble()});
        const db::Rows paid =
            having.hasPayments(pkno) ? st.payments.select({pkno, sel.start, sel.end}) : db::Rows();
        if (!paid.empty()) {
            in.paidNormal = paid.data.front()[0].toDouble();
            in.paidOvertime = paid.data.front()[1].toDouble();
        }
        const WageRow row = ComputeWageRow(ctx, std::move(in));
        if (obs.employeeDone)
            obs.employeeDone(i + 1, result.employees);
        if (having.hasWages(pkno))
            st.remove.exec({pkno, sel.start, sel.end});
        st.insert.exec(rowParams(row));
        having.addWages(pkno);
    }
    tr.commit();
    return result;
}

} // namespace timesheet
