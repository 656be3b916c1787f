#pragma once

#include "db/TDmod.h"

#include <QDate>
#include <QString>

// Entry/exit periods (extgc) of a person: the main window's list, deletes and the periods typed
// in by hand.
namespace gatrova {

// The person's periods whose entry day or exit day lies in the range, by entry.
db::Rows PersonPeriods(TDmod& dm, const QString& card, const QDate& from, const QDate& to);
void DeletePeriod(TDmod& dm, int id);
// The same periods as PersonPeriods; returns how many were deleted.
int DeletePersonPeriods(TDmod& dm, const QString& card, const QDate& from, const QDate& to);

// The day-turn hour (grup.GDSAAT1, minutes) of a group; 0 without one.
int DayTurnOfGroup(TDmod& dm, int group);

// A period typed into the "Giriş Çıkış İşlemi" dialog. Times are edit texts ("__:__": none).
struct ManualPeriod {
    int id = 0; // 0: a new period
    QString card;
    int group = 0;
    QDate entryDay;
    QString entryTime = "__:__";
    QDate exitDay;
    QString exitTime = "__:__";
};

// The control a failed check puts the focus on.
enum class PeriodField { None, EntryDay, ExitDay, EntryTime, ExitTime };

struct PeriodCheck {
    QString message; // empty: stored
    PeriodField focus = PeriodField::None;
    bool ok() const { return message.isEmpty(); }
};

// Checks and stores the period. A period with only an exit belongs to its exit day. Throws
// ConversionError for a time with other characters than digits and "_".
PeriodCheck SaveManualPeriod(TDmod& dm, const ManualPeriod& period);

} // namespace gatrova
