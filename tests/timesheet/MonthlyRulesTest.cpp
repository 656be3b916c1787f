#include "timesheet/MonthlyRules.h"

#include <gtest/gtest.h>

using namespace timesheet;

namespace {

enum Field { Normal = 1, Overtime = 2, AbsenceFrom = 3, Penalty1 = 4, Penalty2 = 5, Info = 6 };

MonthlyContext context() {
    MonthlyContext ctx;
    ctx.fields = FieldCatalog({{Normal, "N", 0, 1, "Normal"},
                               {Overtime, "M", 50, 2, "Fazla Mesai"},
                               {AbsenceFrom, "N", 0, 1, "Hafta Tatili"},
                               {Penalty1, "N", 0, 1, "Genel Tatil"},
                               {Penalty2, "N", 0, 1, "Yıllık İzin"},
                               {Info, "B", 0, 1, "Bilgi"}});
    ctx.rounding = {1, "+", 0.01, "+"};
    ctx.routing = {Penalty1, Penalty2, 0, AbsenceFrom, 0};
    return ctx;
}

// Salary 30000 over 12000 minutes: 2.5 a minute; overtime 120 an hour: 2 a minute.
MonthlyInput input() {
    MonthlyInput in;
    in.pkno = "00001";
    in.start = QDate(2030, 3, 1);
    in.end = QDate(2030, 3, 31);
    in.coversWholePeriod = true;
    in.totals.minutes.assign(7, 0);
    in.totals.days.assign(7, 0);
    in.periodMinutes = 12000;
    in.salary = 30000;
    in.overtimeWage = 120;
    return in;
}

int fieldMinutes(const WageRow& row, Field f) {
    return row.fieldMinutes[f - 1];
}

TEST(MonthlyRules, AmountsOfNormalWorkAndOvertime) {
    MonthlyInput in = input();
    in.totals.minutes[Normal] = 9000;
    in.totals.days[Normal] = 20;
    in.totals.minutes[Overtime] = 600;
    in.totals.minutes[Info] = 100;
    const WageRow row = ComputeWageRow(context(), in);
    EXPECT_DOUBLE_EQ(row.fieldAmounts[Normal - 1], 22500);
    EXPECT_DOUBLE_EQ(row.fieldAmounts[Overtime - 1], 1800);
    EXPECT_DOUBLE_EQ(row.fieldAmounts[Info - 1], -250);
    EXPECT_EQ(row.normalMinutes, 9000);
    EXPECT_DOUBLE_EQ(row.normalDays, 20);
    EXPECT_DOUBLE_EQ(row.normalAmount, 22500);
    EXPECT_EQ(row.overtimeMinutes, 600);
    EXPECT_DOUBLE_EQ(row.overtimeAmount, 1800);
}

TEST(MonthlyRules, ShortfallsAreDeductionsAtTheSalaryRate) {
    MonthlyInput in = input();
    in.totals.late = 120;
    in.totals.latePenalty = 240;
    in.totals.lateDays = 3;
    const WageRow row = ComputeWageRow(context(), in);
    EXPECT_EQ(row.late, 120);
    EXPECT_DOUBLE_EQ(row.lateAmount, -300);
    EXPECT_DOUBLE_EQ(row.latePenaltyAmount, -600);
    EXPECT_EQ(row.lateDays, 3);
    EXPECT_EQ(row.shortfall, 120);
    EXPECT_DOUBLE_EQ(row.absenceAmount, 0);
}

TEST(MonthlyRules, PenaltyRouting) {
    struct Case {
        const char* name;
        int absencePenalty, otherPenalty;
        std::array<int, 3> before; // AbsenceFrom, Penalty1, Penalty2
        std::array<int, 3> after;
    };
    const std::vector<Case> cases = {
        {"absence penalty beyond its field goes on", 150, 0, {100, 30, 500}, {0, 0, 480}},
        {"absence penalty inside its field", 80, 0, {100, 30, 500}, {20, 30, 500}},
        {"late penalty taken from the first field only", 0, 20, {100, 30, 500}, {100, 10, 500}},
        {"what no field can take is dropped", 0, 900, {100, 30, 500}, {100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonthlyInput in = input();
        in.totals.absencePenalty = c.absencePenalty;
        in.totals.latePenalty = c.otherPenalty;
        in.totals.minutes[AbsenceFrom] = c.before[0];
        in.totals.minutes[Penalty1] = c.before[1];
        in.totals.minutes[Penalty2] = c.before[2];
        const WageRow row = ComputeWageRow(context(), in);
        EXPECT_EQ(fieldMinutes(row, AbsenceFrom), c.after[0]);
        EXPECT_EQ(fieldMinutes(row, Penalty1), c.after[1]);
        EXPECT_EQ(fieldMinutes(row, Penalty2), c.after[2]);
    }
}

TEST(MonthlyRules, AbsenceAndShortfallAreCollected) {
    MonthlyContext ctx = context();
    ctx.routing.collectField = Info;
    MonthlyInput in = input();
    in.totals.absence = 480;
    in.totals.missing = 30;
    in.totals.late = 20;
    in.totals.early = 10;
    const WageRow row = ComputeWageRow(ctx, in);
    EXPECT_EQ(fieldMinutes(row, Info), 540);
}

TEST(MonthlyRules, PeriodAdjustment) {
    struct Case {
        const char* name;
        bool whole;
        int shortfall, shortfallDays, surplus, surplusDays;
        QString text;
        double amount;
        int normal, normalDays, insured;
    };
    // Field Normal holds 200 minutes, 10 days; 12 insured days.
    const std::vector<Case> cases = {
        {"surplus taken from a smaller field", true, 0, 0, 300, 2, "-05:00", -750, 0, 8, 10},
        {"shortfall added", true, 120, 1, 0, 0, "02:00", 300, 320, 11, 11},
        {"no adjustment in the period", true, 0, 0, 0, 0, "00:00", 0, 200, 10, 12},
        {"employee hired in the period", false, 120, 1, 300, 2, "", 0, 200, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonthlyInput in = input();
        in.coversWholePeriod = c.whole;
        in.totals.minutes[Normal] = 200;
        in.totals.days[Normal] = 10;
        in.totals.insuredDays = 12;
        in.period = rules::PayPeriod{7,           "Mart",          1,         in.start,      in.end,
                                     c.shortfall, c.shortfallDays, c.surplus, c.surplusDays, Normal,
                                     Normal};
        const WageRow row = ComputeWageRow(context(), in);
        EXPECT_EQ(row.adjustmentText, c.text);
        EXPECT_DOUBLE_EQ(row.adjustmentAmount, c.amount);
        EXPECT_EQ(fieldMinutes(row, Normal), c.normal);
        EXPECT_DOUBLE_EQ(row.fieldDays[Normal - 1], c.normalDays);
        EXPECT_EQ(row.insuredDays, c.insured);
        EXPECT_EQ(row.period, 7);
    }
}

TEST(MonthlyRules, ExtrasTransportMealAndPayments) {
    MonthlyInput in = input();
    in.extras = {{2, 500}, {4, -200}, {std::nullopt, 50}};
    in.totals.clockedDays = 20;
    in.transport = 15;
    in.meal = 7.5;
    in.paidNormal = 1000;
    in.paidOvertime = 50;
    const WageRow row = ComputeWageRow(context(), in);
    EXPECT_FALSE(row.extras[0]);
    EXPECT_DOUBLE_EQ(*row.extras[1], 500);
    EXPECT_FALSE(row.extras[2]);
    EXPECT_DOUBLE_EQ(*row.extras[3], -200);
    EXPECT_DOUBLE_EQ(row.earnings, 550);
    EXPECT_DOUBLE_EQ(row.deductions, -200);
    EXPECT_DOUBLE_EQ(row.transport, 300);
    EXPECT_DOUBLE_EQ(row.meal, 150);
    EXPECT_DOUBLE_EQ(row.paidNormal, 1000);
    EXPECT_DOUBLE_EQ(row.paidOvertime, 50);
}

TEST(MonthlyRules, GroupWithoutPeriodTimePaysNoSalaryRate) {
    MonthlyInput in = input();
    in.periodMinutes = 0;
    in.totals.minutes[Normal] = 9000;
    in.totals.minutes[Overtime] = 600;
    in.totals.absence = 60;
    const WageRow row = ComputeWageRow(context(), in);
    EXPECT_DOUBLE_EQ(row.normalAmount, 0);
    EXPECT_DOUBLE_EQ(row.absenceAmount, 0);
    EXPECT_DOUBLE_EQ(row.overtimeAmount, 1800);
}

// The money totals round by the amount's own step and direction, whatever the minutes' are; the
// field amounts stay unrounded.
TEST(MonthlyRules, WageTotalsAreRounded) {
    struct Case {
        rules::RoundingSettings rounding;
        int normalMinutes, overtimeMinutes;
        double overtimeWage; // per hour
        double fieldNormal, fieldOvertime, normal, overtime;
    };
    const Case cases[] = {
        // 9003 minutes at 2.5; 601 at 2 + 50 %.
        {{1, "-", 10, "-"}, 9003, 601, 120, 22507.5, 1803, 22500, 1800},
        {{1, "+", 10, "-"}, 9003, 601, 120, 22507.5, 1803, 22500, 1800},
        {{1, "-", 10, "+"}, 9003, 601, 120, 22507.5, 1803, 22510, 1810},
        {{1, "+", 10, "+"}, 9003, 601, 120, 22507.5, 1803, 22510, 1810},
        // 7 overtime minutes at 125 / 60 + 50 %: 21.875, between two cents.
        {{1, "-", 0.01, "+"}, 9000, 7, 125, 22500, 21.875, 22500, 21.88},
        {{1, "+", 0.01, "-"}, 9000, 7, 125, 22500, 21.875, 22500, 21.87},
        {{5, "+", 0.5, "-"}, 9001, 7, 125, 22502.5, 21.875, 22502.5, 21.5},
    };
    for (const Case& c : cases) {
        MonthlyContext ctx = context();
        ctx.rounding = c.rounding;
        MonthlyInput in = input();
        in.totals.minutes[Normal] = c.normalMinutes;
        in.totals.minutes[Overtime] = c.overtimeMinutes;
        in.overtimeWage = c.overtimeWage;
        const WageRow row = ComputeWageRow(ctx, in);
        const std::string name =
            c.rounding.minuteDirection.toStdString() + " " + std::to_string(c.rounding.amountStep) +
            c.rounding.amountDirection.toStdString() + " " + std::to_string(c.overtimeMinutes);
        EXPECT_NEAR(row.fieldAmounts[Normal - 1], c.fieldNormal, 1e-9) << name;
        EXPECT_NEAR(row.fieldAmounts[Overtime - 1], c.fieldOvertime, 1e-9) << name;
        EXPECT_NEAR(row.normalAmount, c.normal, 1e-9) << name;
        EXPECT_NEAR(row.overtimeAmount, c.overtime, 1e-9) << name;
    }
}

} // namespace
