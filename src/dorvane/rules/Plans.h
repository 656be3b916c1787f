#pragma once

#include "db/TDmod.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace rules {

// The four plan tables: holiday types and rule sets, of a work group or of one employee.
enum class PlanKind { GroupHolidays, GroupRuleSets, PersonHolidays, PersonRuleSets };

struct PlanKey {
    PlanKind kind = PlanKind::GroupHolidays;
    int group = 0;   // group plans
    int variant = 0; // group rule sets: shift variant 1..5
    QString pkno;    // personal plans
};

// A code per weekday, Monday first; 0 where nothing was chosen.
using WeeklyTemplate = std::array<int, 7>;

// Told how many days are written; returns false to stop.
using PlanProgress = std::function<bool(int daysDone)>;

// Replaces the key's plan rows from start to end (both included) by one row per date whose
// weekday has a choice. Runs in one transaction: a stop or a failure leaves the plan as it was.
// Returns false when stopped.
bool WritePlan(TDmod& dm, const PlanKey& key, const QDate& start, const QDate& end,
               const WeeklyTemplate& weekly, const PlanProgress& progress = {});

struct PlanRow {
    QDate date;
    int code = 0;
    QString name; // of the holiday type or rule set
};

// The key's plan rows whose code exists, by date, with the names of their codes.
std::vector<PlanRow> ListPlan(TDmod& dm, const PlanKey& key);

// Personal plans: one date, or every date, of the employee.
void DeletePersonalPlanDay(TDmod& dm, PlanKind kind, const QString& pkno, const QDate& date);
void DeletePersonalPlan(TDmod& dm, PlanKind kind, const QString& pkno);

// The rule set of employee pkno of the group working the shift variant on the date: the
// personal plan when it names one, otherwise the group plan; 0 without a plan.
int RuleSetFor(TDmod& dm, const QString& pkno, int group, int variant, const QDate& date);
// The holiday type of the employee on the date, personal plan first; 0 for none.
int HolidayTypeFor(TDmod& dm, const QString& pkno, int group, const QDate& date);

} // namespace rules
