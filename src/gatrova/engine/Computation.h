#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/GroupSettings.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// The break computation: for every day of a range, a person's used time, the part of it outside
// the group's break windows beyond the allowance, and what that excess costs (exthesap).
namespace gatrova {

// One period of a day as the computation sees it.
struct DayPeriod {
    int entry = 0;  // GIRDAK
    int exit = 0;   // CIKDAK, +1440 when the exit is on another day than the entry
    int length = 0; // SRDAK
    bool closed = false;
};

// Minutes of the period inside the break windows (which are not shifted to the next day).
int BreakOverlap(const DayPeriod& period, const std::vector<BreakWindow>& breaks);

struct DayResult {
    int used = 0;   // U
    int excess = 0; // X, never negative
    double wage = 0;
};

DayResult ComputeDay(const std::vector<DayPeriod>& periods, const std::vector<BreakWindow>& breaks,
                     const GroupParameters& parameters, double hourlyWage);

// Progress of a person's days: days done and days in all; handlers let the window breathe.
using DayProgress = std::function<void(int done, int total)>;

// Recomputes the person's results of the range (bounded by the employment), deleting the older
// ones of the range and those outside the employment, in one transaction. Returns the number of
// result rows written; nothing for an empty card.
int ComputePerson(TDmod& dm, const QString& card, const QDate& from, const QDate& to,
                  const DayProgress& progress = {});

// The same for many persons. Several persons share a transaction, each of them always whole
// in one: a failure or a crash leaves every person with the old or the new results.
int ComputePersons(TDmod& dm, const QStringList& cards, const QDate& from, const QDate& to,
                   const std::function<void(int done, int total)>& progress = {},
                   int personsPerCommit = 50);

// Cards of every person, or of those with from <= PS <= to (either bound may be missing), by PS.
QStringList CardsInRange(TDmod& dm, const QString& psFrom, const QString& psTo);

// The person's results of the range by day, and their totals (KULSUR, KESSUR, TOPLAM).
db::Rows PersonResults(TDmod& dm, const QString& card, const QDate& from, const QDate& to);
db::Rows PersonResultTotals(TDmod& dm, const QString& card, const QDate& from, const QDate& to);

} // namespace gatrova
