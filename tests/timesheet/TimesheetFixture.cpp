#include "TimesheetFixture.h"

#include "ReferenceRuleSet.h"

#include "common/Conversion.h"
#include "rules/CodeLists.h"
#include "rules/RuleSets.h"

TimesheetFixture::TimesheetFixture() {
    rules::PayrollFields fields(dm());
    fields.create({0, "Normal Çalışma", "NÇ", "N", 0, 1});
    fields.create({0, "Fazla Mesai", "FM", "M", 50, 2});
    fields.create({0, "İzin", "İZ", "N", 0, 1});

    rules::RuleSet r = ReferenceRuleSet();
    r.name = "Gündüz";
    const int code = rules::RuleSets(dm()).add(rules::DayScaleRuleSet(r));

    dm().exec("insert into grup (kod, ad, tsaat) values (1, 'Merkez', 12000)");
    dm().exec("insert into grup (kod, ad, tsaat) values (2, 'Saatsiz', 0)");
    db::Transaction tr = dm().begin();
    db::Statement plan =
        tr.prepare("insert into plana (tarih, gkod, agkod, mtkod) values (?,?,?,?)");
    for (int g = 1; g <= 2; ++g)
        for (QDate d = day(1).addDays(-3); d <= day(31).addDays(3); d = d.addDays(1))
            plan.exec({d, g, 1, code});
    tr.commit();
}

void TimesheetFixture::addPerson(const QString& card, int group, const QDate& hired,
                                 const QDate& left) {
    dm().exec("insert into kimlik (ps, pkno, ad, soyad, grup, bolum, igtarih, ictarih, maas, "
              "msucret, gyucret) values (?,?,?,?,?,?,?,?,?,?,?)",
              {card.toInt(), card, "Ad" + card, "Soyad", group > 0 ? QVariant(group) : QVariant(),
               1, hired.isValid() ? QVariant(hired) : QVariant(),
               left.isValid() ? QVariant(left) : QVariant(), 30000.0, 120.0, 15.0});
}

void TimesheetFixture::addPair(const QString& card, const QDate& entryDay, const QString& entry,
                               const QDate& exitDay, const QString& exit) {
    dm().exec("insert into gircik (sira, pkno, gtarih, gsaat, gdakika, ctarih, csaat, cdakika, "
              "mkod) values (?,?,?,?,?,?,?,?,?)",
              {nextSira++, card, entryDay, entry, ClockTextToMinutes(entry), exitDay, exit,
               ClockTextToMinutes(exit), "T1"});
}

QList<QVariantList> TimesheetFixture::timesheetRows(const QString& card) {
    const db::Rows rows =
        card.isEmpty()
            ? dm().select("select * from puantaj order by pkno, tarih, bolum")
            : dm().select("select * from puantaj where pkno = ? order by tarih, bolum", {card});
    return QList<QVariantList>(rows.data.begin(), rows.data.end());
}

QList<QDate> TimesheetFixture::timesheetDays(const QString& card) {
    QList<QDate> days;
    for (const QVariantList& r :
         dm().select("select tarih from puantaj where pkno = ? order by tarih", {card}).data)
        days << r[0].toDate();
    return days;
}

timesheet::Selection TimesheetFixture::march(int firstDay, int lastDay) const {
    timesheet::Selection s;
    s.start = day(firstDay);
    s.end = day(lastDay);
    return s;
}
