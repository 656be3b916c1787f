#include "gatrova/engine/Periods.h"

#include "gatrova/engine/Clock.h"

namespace gatrova {

namespace {

const char* const kRangeCondition =
    " where pkno = ? and ((girtar >= ? and girtar <= ?) or (ciktar >= ? and ciktar <= ?))";

struct Side {
    QVariant day, clock, minutes;
};

Side sideOf(const QDate& day, const QString& time) {
    if (time == kNoTime)
        return {};
    const int minutes = ClockToMinutes(time);
    return {day, MinutesToClock(minutes), minutes};
}

PeriodCheck checkPeriod(const ManualPeriod& p) {
    const int days = int(p.entryDay.daysTo(p.exitDay));
    if (days < 0)
        return {"Giriş tarihi çıkış tarihinden büyük olmaz. Lütfen giriş çıkış tarihlerini "
                "kontrol ediniz.",
                PeriodField::EntryDay};
    if (days > 1)
        return {"Çıkış tarihi giriş tarihinden en fazla 1 (Bir) gün büyük olabilir. Lütfen "
                "tarih alanlarını kontrol ediniz...",
                PeriodField::ExitDay};
    const bool entry = p.entryTime != kNoTime;
    const bool exit = p.exitTime != kNoTime;
    if (days == 0 && entry && exit && ClockToMinutes(p.exitTime) < ClockToMinutes(p.entryTime))
        return {"Giriş saati çıkış satinden büyük olmaz. Lütfen giriş çıkış saatlerini kontrol "
                "ediniz.",
                PeriodField::EntryTime};
    if (!entry && !exit)
        return {"Giriş ve çıkış saati alanlarının ikisini birden boş bırakamazsınız. Lütfen "
                "giriş çıkış saatlerini kontrol ediniz.",
                PeriodField::EntryTime};
    return {};
}

} // namespace

db::Rows PersonPeriods(TDmod& dm, const QString& card, const QDate& from, const QDate& to) {
    return dm.select(QString("select * from extgc") + kRangeCondition +
                         " order by girtar, girdak, ciktar, cikdak, extgcid",
                     {card, from, to, from, to});
}

void DeletePeriod(TDmod& dm, int id) {
    dm.exec("delete from extgc where extgcid = ?", {id});
}

int DeletePersonPeriods(TDmod& dm, const QString& card, const QDate& from, const QDate& to) {
    return dm.exec(QString("delete from extgc") + kRangeCondition, {card, from, to, from, to});
}

int DayTurnOfGroup(TDmod& dm, int group) {
    return dm.scalar("select gdsaat1 from grup where kod = ?", {group}).toInt();
}

PeriodCheck SaveManualPeriod(TDmod& dm, const ManualPeriod& p) {
    const Side entry = sideOf(p.entryDay, p.entryTime);
    const Side exit = sideOf(p.exitDay, p.exitTime);
    const PeriodCheck check = checkPeriod(p);
    if (!check.ok())
        return check;
    QVariant lengthClock, lengthMinutes;
    if (!entry.day.isNull() && !exit.day.isNull()) {
        const int length = MinutesBetween(p.entryTime, p.exitTime, p.entryDay, p.exitDay);
        lengthMinutes = length;
        lengthClock = MinutesToClock(length);
    }
    QDate processing = p.exitDay;
    if (!entry.day.isNull()) {
        processing = p.entryDay;
        if (entry.minutes.toInt() < DayTurnOfGroup(dm, p.group))
            processing = processing.addDays(-1);
    }
    const db::Params values = {entry.day,     entry.clock,   exit.day,     exit.clock, lengthClock,
                               lengthMinutes, entry.minutes, exit.minutes, processing};
    if (p.id == 0) {
        db::Params insert = {p.card};
        insert << values;
        dm.exec("insert into extgc (pkno, girtar, girsaat, ciktar, ciksaat, srsaat, srdak, "
                "girdak, cikdak, isltar) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                insert);
    } else {
        db::Params update = values;
        update << p.id;
        dm.exec("update extgc set girtar = ?, girsaat = ?, ciktar = ?, ciksaat = ?, srsaat = ?, "
                "srdak = ?, girdak = ?, cikdak = ?, isltar = ? where extgcid = ?",
                update);
    }
    return {};
}

} // namespace gatrova
