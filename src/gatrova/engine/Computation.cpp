#include "gatrova/engine/Computation.h"

#include "gatrova/engine/Clock.h"

#include <QMap>

#include <algorithm>

namespace gatrova {

namespace {

struct Person {
    int group = 0;
    QDate hired, left;
    double normalWage = 0, overtimeWage = 0;
    GroupParameters parameters;
};

// The person with the parameters of the group (the defaults when the group has none).
Person readPerson(db::Transaction& tr, const QString& card) {
    const db::Rows rows = tr.select(
        "select k.grup, k.igtarih, k.ictarih, k.nsucret, k.msucret, p.grupid, p.sintip, p.alan, "
        "p.carpan, p.suradt, p.stducret from kimlik k left join extprm p on p.grupid = k.grup "
        "where k.pkno = ?",
        {card});
    Person p;
    if (rows.empty())
        return p;
    p.group = rows.value(0, 0).toInt();
    p.hired = rows.value(0, 1).toDate();
    p.left = rows.value(0, 2).toDate();
    p.normalWage = rows.value(0, 3).toDouble();
    p.overtimeWage = rows.value(0, 4).toDouble();
    if (!rows.value(0, "GRUPID").isNull())
        p.parameters = ParametersFromRow(rows, 0, p.group);
    p.parameters.group = p.group;
    return p;
}

std::vector<BreakWindow> readBreaks(db::Transaction& tr, int group) {
    const db::Rows rows =
        tr.select("select basdak, bitdak from extmola where grupid = ? order by basdak", {group});
    std::vector<BreakWindow> result;
    for (int r = 0; r < rows.size(); ++r) {
        BreakWindow b;
        b.start = rows.value(r, 0).toInt();
        b.end = rows.value(r, 1).toInt();
        result.push_back(b);
    }
    return result;
}

double hourlyWageOf(const Person& person, const GroupParameters& p) {
    switch (p.wageChoice) {
    case NormalWage:
        return person.normalWage;
    case OvertimeWage:
        return person.overtimeWage;
    case FixedWage:
        return p.fixedWage;
    default:
        return 0;
    }
}

// The person's periods of the days, grouped by processing day.
QMap<QDate, std::vector<DayPeriod>> readPeriods(db::Transaction& tr, const QString& card,
                                                const QDate& first, const QDate& last) {
    const db::Rows rows = tr.select("select isltar, girtar, girdak, ciktar, cikdak, srdak from "
                                    "extgc where pkno = ? and isltar >= ? and isltar <= ? "
                                    "order by isltar, girtar, girdak, ciktar, cikdak",
                                    {card, first, last});
    QMap<QDate, std::vector<DayPeriod>> days;
    for (int r = 0; r < rows.size(); ++r) {
        DayPeriod p;
        const QDate entryDay = rows.value(r, 1).toDate();
        const QDate exitDay = rows.value(r, 3).toDate();
        p.closed = !entryDay.isNull() && !exitDay.isNull() && !rows.value(r, 2).isNull() &&
                   !rows.value(r, 4).isNull();
        p.entry = rows.value(r, 2).toInt();
        p.exit = rows.value(r, 4).toInt() + (p.closed && exitDay != entryDay ? 1440 : 0);
        p.length = rows.value(r, 5).toInt();
        days[rows.value(r, 0).toDate()].push_back(p);
    }
    return days;
}

} // namespace

int BreakOverlap(const DayPeriod& period, const std::vector<BreakWindow>& breaks) {
    if (!period.closed)
        return 0;
    int overlap = 0;
    for (const BreakWindow& b : breaks)
        if (b.start < period.exit && period.entry < b.end)
            overlap += std::min(period.exit, b.end) - std::max(period.entry, b.start);
    return overlap;
}

DayResult ComputeDay(const std::vector<DayPeriod>& periods, const std::vector<BreakWindow>& breaks,
                     const GroupParameters& parameters, double hourlyWage) {
    DayResult r;
    int counted = 0;
    int overAllowance = 0;
    for (const DayPeriod& p : periods) {
        const int overlap = BreakOverlap(p, breaks);
        r.used += p.length;
        counted += p.length - overlap;
        if (p.length > parameters.allowance)
            overAllowance += std::max(0, p.length - parameters.allowance - overlap);
    }
    if (parameters.limitType == DayTotal)
        r.excess = counted - parameters.allowance;
    else if (parameters.limitType == EachPeriod)
        r.excess = overAllowance;
    r.excess = std::max(0, r.excess);
    r.wage = hourlyWage / 60.0 * r.excess;
    return r;
}

namespace {

int computeIn(db::Transaction& tr, const QString& card, const QDate& from, const QDate& to,
              const DayProgress& progress) {
    const Person person = readPerson(tr, card);
    const GroupParameters& parameters = person.parameters;
    const std::vector<BreakWindow> breaks = readBreaks(tr, person.group);
    const QDate first = person.hired.isValid() && person.hired > from ? person.hired : from;
    const QDate last = person.left.isValid() && person.left < to ? person.left : to;

    // The results of the range go, and those outside the employment; the days of employment
    // themselves stay. A missing date compares as unknown and removes nothing.
    tr.exec("delete from exthesap where pkno = ? and ((tarih >= ? and tarih <= ?) or tarih > ? "
            "or tarih < ?)",
            {card, first, last, person.left.isValid() ? QVariant(person.left) : QVariant(),
             person.hired.isValid() ? QVariant(person.hired) : QVariant()});
    int written = 0;
    if (first <= last) {
        const QMap<QDate, std::vector<DayPeriod>> days = readPeriods(tr, card, first, last);
        const double hourly = hourlyWageOf(person, parameters);
        db::Statement insert =
            tr.prepare("insert into exthesap (pkno, tarih, kulsursaat, kulsurdak, kessursaat, "
                       "kessurdak, ucret) values (?, ?, ?, ?, ?, ?, ?)");
        const int total = int(first.daysTo(last)) + 1;
        int done = 0;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const auto it = days.find(day);
            if (it != days.end()) {
                const DayResult r = ComputeDay(*it, breaks, parameters, hourly);
                if (r.used > 0) {
                    insert.exec({card, day, MinutesToClock(r.used), r.used,
                                 MinutesToClock(r.excess), r.excess, r.wage});
                    ++written;
                }
            }
            if (progress)
                progress(++done, total);
        }
    }
    return written;
}

} // namespace

int ComputePerson(TDmod& dm, const QString& card, const QDate& from, const QDate& to,
                  const DayProgress& progress) {
    if (card.isEmpty())
        return 0;
    db::Transaction tr = dm.begin();
    const int written = computeIn(tr, card, from, to, progress);
    tr.commit();
    return written;
}

int ComputePersons(TDmod& dm, const QStringList& cards, const QDate& from, const QDate& to,
                   const std::function<void(int done, int total)>& progress, int personsPerCommit) {
    int written = 0;
    for (qsizetype first = 0; first < cards.size(); first += personsPerCommit) {
        db::Transaction tr = dm.begin();
        const qsizetype end = std::min(cards.size(), first + personsPerCommit);
        for (qsizetype i = first; i < end; ++i) {
            if (!cards[i].isEmpty())
                written += computeIn(tr, cards[i], from, to, {});
            if (progress)
                progress(int(i + 1), int(cards.size()));
        }
        tr.commit();
    }
    return written;
}

QStringList CardsInRange(TDmod& dm, const QString& psFrom, const QString& psTo) {
    QString sql = "select pkno from kimlik where pkno is not null";
    db::Params params;
    if (!psFrom.isEmpty()) {
        sql += " and ps >= ?";
        params << psFrom.toInt();
    }
    if (!psTo.isEmpty()) {
        sql += " and ps <= ?";
        params << psTo.toInt();
    }
    const db::Rows rows = dm.select(sql + " order by ps, pkno", params);
    QStringList cards;
    for (int r = 0; r < rows.size(); ++r)
        cards << rows.value(r, 0).toString();
    return cards;
}

db::Rows PersonResults(TDmod& dm, const QString& card, const QDate& from, const QDate& to) {
    return dm.select(
        "select * from exthesap where pkno = ? and tarih >= ? and tarih <= ? order by tarih",
        {card, from, to});
}

db::Rows PersonResultTotals(TDmod& dm, const QString& card, const QDate& from, const QDate& to) {
    return dm.select("select sum(kulsurdak) as kulsur, sum(kessurdak) as kessur, sum(ucret) as "
                     "toplam from exthesap where pkno = ? and tarih >= ? and tarih <= ?",
                     {card, from, to});
}

} // namespace gatrova
