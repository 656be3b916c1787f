#pragma once

#include "rules/Periods.h"
#include "rules/Rounding.h"
#include "timesheet/DailyRules.h"

#include <QString>

#include <optional>
#include <vector>

// The wage row of one employee and pay period from the sums of the daily rows, as plain
// functions: penalty routing, the period's fixed adjustment, amounts and the extra earnings.
namespace timesheet {

// The daily rows of the employee's span added up. Field values by field code.
struct PeriodTotals {
    int absence = 0, absencePenalty = 0, missing = 0, missingPenalty = 0;
    int late = 0, latePenalty = 0, early = 0, earlyPenalty = 0;
    int clockedDays = 0, insuredDays = 0;
    int absentDays = 0, missingDays = 0, lateDays = 0, earlyDays = 0;
    std::vector<int> minutes; // by field code
    std::vector<int> days;    // by field code
};

struct ExtraSum {
    std::optional<int> kind; // avans.TURKOD
    double amount = 0;
};

struct MonthlyInput {
    QString pkno;
    QDate start, end; // the period chosen
    bool coversWholePeriod = false;
    PeriodTotals totals;
    std::optional<rules::PayPeriod> period; // the group's period with exactly these dates
    int periodMinutes = 0;                  // grup.TSAAT
    double salary = 0;                      // MAAS
    double overtimeWage = 0;                // MSUCRET, per hour
    double transport = 0;                   // GYUCRET, per clocked day
    double meal = 0;                        // GYEMUCRET, per clocked day
    std::vector<ExtraSum> extras;
    double paidNormal = 0, paidOvertime = 0; // odeme.NODENEN, FMODENEN
};

struct MonthlyContext {
    FieldCatalog fields;
    rules::RoundingSettings rounding;
    rules::PenaltyRouting routing;
};

constexpr int kExtraColumns = 6;

// One ucretler row. Durations are minutes (their text is written only above 0); amounts are
// money, the deductions already negative.
struct WageRow {
    QString pkno;
    QDate start, end;
    int period = 0;
    std::vector<int> fieldMinutes; // per field in code order
    std::vector<double> fieldDays; // per field in code order
    std::vector<double> fieldAmounts;
    int absence = 0, absencePenalty = 0, late = 0, latePenalty = 0;
    int early = 0, earlyPenalty = 0, missing = 0, missingPenalty = 0;
    double absenceAmount = 0, absencePenaltyAmount = 0, lateAmount = 0, latePenaltyAmount = 0;
    double earlyAmount = 0, earlyPenaltyAmount = 0, missingAmount = 0, missingPenaltyAmount = 0;
    int absentDays = 0, lateDays = 0, earlyDays = 0, missingDays = 0;
    int normalMinutes = 0;
    double normalDays = 0, normalAmount = 0;
    int overtimeMinutes = 0;
    double overtimeAmount = 0;
    std::array<std::optional<double>, kExtraColumns> extras; // EX1..EX6, none without rows
    double deductions = 0, earnings = 0;                     // EKKES, EKKAZ
    QString adjustmentText;                                  // AYS
    double adjustmentAmount = 0;                             // AYU
    double transport = 0, meal = 0;
    double paidNormal = 0, paidOvertime = 0;
    int insuredDays = 0;
    int shortfall = 0; // TOPEKS
};

// Money per minute of the monthly salary; 0 when the group has no period working time.
double SalaryRate(double salary, int periodMinutes);

// Moves the month's absence and penalties between the payroll fields as the routing row says.
// Returns the penalty minutes left for KESAL1..3.
int RouteAbsence(const rules::PenaltyRouting& routing, PeriodTotals& t);
void RoutePenalty(const rules::PenaltyRouting& routing, int penalty, PeriodTotals& t);

WageRow ComputeWageRow(const MonthlyContext& ctx, MonthlyInput input);

} // namespace timesheet
