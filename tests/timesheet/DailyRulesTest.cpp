#include "timesheet/DailyRules.h"
#include "ReferenceRuleSet.h"

#include <gtest/gtest.h>

using namespace timesheet;

namespace {

const QDate kDay(2030, 3, 5);
enum Field { Normal = 1, Overtime = 2, Leave = 3, Holiday = 4 };

rules::RuleSet referenceRuleSet() {
    rules::RuleSet r = ReferenceRuleSet();
    r.code = 1;
    return rules::DayScaleRuleSet(r);
}

// Night work counted to the next day: day turn 12:00, work 22:00-06:00 in one normal band.
rules::RuleSet nextDayRuleSet() {
    rules::RuleSet r;
    r.code = 1;
    r.countToNextDay = true;
    r.dayTurn = 720;
    r.dayEnd = 720;
    r.officialStart = 1320;
    r.officialEnd = 360;
    r.bands[0] = {Normal, 1320, 360, 0, 600};
    r.requiredMinutes = 480;
    return rules::DayScaleRuleSet(r);
}

ClockRecord pair(int entryDayOffset, const char* entry, int exitDayOffset, const char* exit,
                 std::optional<int> department = std::nullopt) {
    ClockRecord r;
    r.entryDate = kDay.addDays(entryDayOffset);
    r.entryText = entry;
    r.entryMinute = QTime::fromString(entry, "hh:mm").msecsSinceStartOfDay() / 60000;
    r.exitDate = kDay.addDays(exitDayOffset);
    r.exitText = exit;
    r.exitMinute = QTime::fromString(exit, "hh:mm").msecsSinceStartOfDay() / 60000;
    r.department = department;
    return r;
}

ClockRecord entryOnly(int dayOffset, const char* entry) {
    ClockRecord r = pair(dayOffset, entry, 0, "00:00");
    r.exitDate = QDate();
    r.exitText.clear();
    r.exitMinute = 0;
    return r;
}

ClockRecord exitOnly(int dayOffset, const char* exit) {
    ClockRecord r = pair(0, "00:00", dayOffset, exit);
    r.entryDate = QDate();
    r.entryText.clear();
    r.entryMinute = 0;
    return r;
}

LeaveRow hourlyLeave(int start, int end, bool automaticExit) {
    return {kDay, true, start, end, 0, automaticExit, Leave, "Doktor"};
}

LeaveRow fullDayLeave(int minutes) {
    LeaveRow l{kDay, false, 0, 0, minutes, false, Leave, "Yıllık İzin"};
    return l;
}

struct DayFixture {
    DailyContext ctx;
    Employee employee{"00007", {}, {}, 1, 9};
    rules::WorkGroup group;
    EmployeePlans plans;

    DayFixture() {
        ctx.fields = FieldCatalog({{Normal, "N", 0, 1, "Normal"},
                                   {Overtime, "M", 50, 2, "Fazla Mesai"},
                                   {Leave, "N", 0, 1, "İzin"},
                                   {Holiday, "N", 0, 1, "Tatil"}});
        ctx.rounding = {1, "+", 0.01, "+"};
        ctx.ruleSets[1] = referenceRuleSet();
        for (int offset = -1; offset <= 1; ++offset)
            plans.groupRuleSets[{kDay.addDays(offset), 1}] = 1;
    }

    void holiday(const QString& kind, int minutes) {
        ctx.holidayTypes[5] = {5, "Bayram", minutes, Holiday, 0, kind};
        plans.groupHolidays[kDay] = 5;
    }

    std::vector<TimesheetRow> compute(const std::vector<ClockRecord>& records,
                                      const std::vector<LeaveRow>& leaves,
                                      QStringList* logLines = nullptr) {
        std::vector<TimesheetRow> out;
        DayComputation day(ctx, employee, group, plans, out);
        std::vector<const ClockRecord*> recs;
        for (const ClockRecord& r : records)
            if (RecordMayBelongTo(r, kDay))
                recs.push_back(&r);
        std::vector<const LeaveRow*> ls;
        for (const LeaveRow& l : leaves)
            ls.push_back(&l);
        day.computeDay(kDay, recs, ls, [&](const QString& s) {
            if (logLines)
                *logLines << s;
        });
        return out;
    }
};

// The row as a compact comparable record; field minutes and days by field code 1..4.
struct Expected {
    QString status, entry, exit;
    std::array<int, 4> minutes;
    std::array<int, 4> days; // -1: null (overtime)
    int late, latePenalty, early, earlyPenalty;
    int absence, absencePenalty, missing, missingPenalty;
    bool clocked;
};

struct DayCase {
    const char* name;
    std::vector<ClockRecord> records;
    std::vector<LeaveRow> leaves;
    std::function<void(DayFixture&)> setup;
    Expected out;
};

void expectRow(const TimesheetRow& row, const Expected& e) {
    EXPECT_EQ(row.status, e.status);
    EXPECT_EQ(row.entryText, e.entry);
    EXPECT_EQ(row.exitText, e.exit);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row.fieldMinutes[i], e.minutes[i]) << "field " << i + 1;
        EXPECT_EQ(row.fieldDays[i], e.days[i]) << "field " << i + 1;
    }
    EXPECT_EQ(row.late, e.late);
    EXPECT_EQ(row.lateFlag, e.late > 0 ? 1 : 0);
    EXPECT_EQ(row.latePenalty, e.latePenalty);
    EXPECT_EQ(row.early, e.early);
    EXPECT_EQ(row.earlyFlag, e.early > 0 ? 1 : 0);
    EXPECT_EQ(row.earlyPenalty, e.earlyPenalty);
    EXPECT_EQ(row.absence, e.absence);
    EXPECT_EQ(row.absenceFlag, e.absence > 0 ? 1 : 0);
    EXPECT_EQ(row.absencePenalty, e.absencePenalty);
    EXPECT_EQ(row.missing, e.missing);
    EXPECT_EQ(row.missingFlag, e.missing > 0 ? 1 : 0);
    EXPECT_EQ(row.missingPenalty, e.missingPenalty);
    EXPECT_EQ(row.clocked, e.clocked);
}

// Band 1 from 07:00, so that an entry before the early limit shows; band 2 counting from 40
// minutes.
void widerBand1(DayFixture& s) {
    s.ctx.ruleSets[1].bands[0].start = 420;
}

void band2Minimum40(DayFixture& s) {
    s.ctx.ruleSets[1].bands[1].minimum = 40;
}

const std::vector<DayCase>& dayCases() {
    // The table keeps one case to a few lines, its columns aligned.
    // clang-format off
    static const std::vector<DayCase> cases = {
        {"both times inside the tolerances",
         {pair(0, "08:05", 0, "17:10")},
         {},
         {},
         {"", "08:05", "17:10", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        // The four tolerance limits (07:45, 08:10, 16:55, 17:30), band 2's minimum (raised to 40
        // minutes, as 17:30 is the late limit) and its maximum (600 minutes), each at the edge
        // and a minute either side.
        {"an entry a minute before the early limit keeps its time (band 1 from 07:00)",
         {pair(0, "07:44", 0, "17:00")},
         {},
         widerBand1,
         {"", "07:44", "17:00", {496, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an entry at the early limit is the official start",
         {pair(0, "07:45", 0, "17:00")},
         {},
         widerBand1,
         {"", "07:45", "17:00", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an entry a minute after the early limit is the official start",
         {pair(0, "07:46", 0, "17:00")},
         {},
         widerBand1,
         {"", "07:46", "17:00", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an entry a minute before the late limit is the official start",
         {pair(0, "08:09", 0, "17:00")},
         {},
         {},
         {"", "08:09", "17:00", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an entry at the late limit is the official start",
         {pair(0, "08:10", 0, "17:00")},
         {},
         {},
         {"", "08:10", "17:00", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an entry a minute after the late limit is late",
         {pair(0, "08:11", 0, "17:00")},
         {},
         {},
         {"", "08:11", "17:00", {469, 0, 0, 0}, {0, -1, 0, 0}, 11, 22, 0, 0, 0, 0, 0, 0, true}},
        {"an exit a minute before the early limit leaves early",
         {pair(0, "08:00", 0, "16:54")},
         {},
         {},
         {"", "08:00", "16:54", {474, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 6, 9, 0, 0, 0, 0, true}},
        {"an exit at the early limit is the official end",
         {pair(0, "08:00", 0, "16:55")},
         {},
         {},
         {"", "08:00", "16:55", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an exit a minute after the early limit is the official end",
         {pair(0, "08:00", 0, "16:56")},
         {},
         {},
         {"", "08:00", "16:56", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an exit a minute before the late limit is the official end",
         {pair(0, "08:00", 0, "17:29")},
         {},
         {},
         {"", "08:00", "17:29", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an exit at the late limit is the official end",
         {pair(0, "08:00", 0, "17:30")},
         {},
         {},
         {"", "08:00", "17:30", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"an exit a minute after the late limit is overtime",
         {pair(0, "08:00", 0, "17:31")},
         {},
         {},
         {"", "08:00", "17:31", {480, 31, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"a band a minute short of its minimum counts nothing",
         {pair(0, "08:00", 0, "17:39")},
         {},
         band2Minimum40,
         {"", "08:00", "17:39", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"a band at its minimum counts",
         {pair(0, "08:00", 0, "17:40")},
         {},
         band2Minimum40,
         {"", "08:00", "17:40", {480, 40, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"a band a minute above its minimum counts",
         {pair(0, "08:00", 0, "17:41")},
         {},
         band2Minimum40,
         {"", "08:00", "17:41", {480, 41, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"a band a minute short of its maximum counts all",
         {pair(0, "08:00", 1, "02:59")},
         {},
         {},
         {"", "08:00", "02:59", {480, 599, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"a band at its maximum counts all",
         {pair(0, "08:00", 1, "03:00")},
         {},
         {},
         {"", "08:00", "03:00", {480, 600, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"a band a minute above its maximum is clipped",
         {pair(0, "08:00", 1, "03:01")},
         {},
         {},
         {"", "08:00", "03:01", {480, 600, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"late arrival",
         {pair(0, "08:30", 0, "17:00")},
         {},
         {},
         {"", "08:30", "17:00", {450, 0, 0, 0}, {0, -1, 0, 0}, 30, 60, 0, 0, 0, 0, 0, 0, true}},
        {"early leaving",
         {pair(0, "08:00", 0, "15:00")},
         {},
         {},
         {"", "08:00", "15:00", {360, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 120, 180, 0, 0, 0, 0, true}},
        {"overtime after the official end",
         {pair(0, "08:00", 0, "19:00")},
         {},
         {},
         {"", "08:00", "19:00", {480, 120, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"overtime rounded down to the minute step",
         {pair(0, "08:00", 0, "19:10")},
         {},
         [](DayFixture& s) {
             s.ctx.rounding = {30, "-", 0.01, "+"};
         },
         {"", "08:00", "19:10", {480, 120, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"night pair into the next morning",
         {pair(0, "22:00", 1, "06:30")},
         {},
         {},
         {"", "22:00", "06:30", {0, 480, 0, 0}, {0, -1, 0, 0}, 840, 1680, 0, 0, 0, 0, 0, 0, true}},
        {"normal work given first",
         {pair(0, "08:30", 0, "19:00")},
         {},
         [](DayFixture& s) { s.ctx.ruleSets[1].normalWorkFirst = true; },
         {"", "08:30", "19:00", {540, 30, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"day without anything",
         {},
         {},
         {},
         {"Devamsız", "", "", {0, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 480, 480, 0, 0, false}},
        {"entry without exit",
         {entryOnly(0, "08:00")},
         {},
         {},
         {"Çıkış Eksik",
          "08:00",
          "",
          {0, 0, 0, 0},
          {0, -1, 0, 0},
          0,
          0,
          0,
          0,
          0,
          0,
          480,
          480,
          true}},
        {"exit without entry on the day",
         {exitOnly(0, "17:00")},
         {},
         {},
         {"Giriş Eksik",
          "",
          "17:00",
          {0, 0, 0, 0},
          {0, -1, 0, 0},
          0,
          0,
          0,
          0,
          0,
          0,
          480,
          480,
          true}},
        {"exit without entry on the day before",
         {exitOnly(-1, "17:00")},
         {},
         {},
         {"Devamsız", "", "", {0, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 480, 480, 0, 0, false}},
        {"hourly leave to the end of work",
         {pair(0, "08:00", 0, "15:00")},
         {hourlyLeave(900, 0, true)},
         {},
         {"Doktor",
          "08:00",
          "15:00",
          {360, 0, 120, 0},
          {0, -1, 0, 0},
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          true}},
        {"hourly leave inside the morning takes band minutes and lateness",
         {pair(0, "10:00", 0, "17:00")},
         {hourlyLeave(480, 600, false)},
         {},
         {"Doktor",
          "10:00",
          "17:00",
          {360, 0, 120, 0},
          {0, -1, 0, 0},
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          true}},
        {"full-day leave wins over the clockings",
         {pair(0, "08:00", 0, "17:00")},
         {fullDayLeave(480)},
         {},
         {"Yıllık İzin", "", "", {0, 0, 480, 0}, {0, -1, 1, 0}, 0, 0, 0, 0, 0, 0, 0, 0, false}},
        {"holiday of kind 1 discards the work",
         {pair(0, "08:00", 0, "17:00")},
         {},
         [](DayFixture& s) { s.holiday("1", 480); },
         {"Bayram", "", "", {0, 0, 0, 480}, {0, -1, 0, 1}, 0, 0, 0, 0, 0, 0, 0, 0, false}},
        {"holiday of kind 1 worth less than the required time",
         {pair(0, "08:00", 0, "17:00")},
         {},
         [](DayFixture& s) { s.holiday("1", 300); },
         {"Devamsız", "", "", {0, 0, 0, 300}, {0, -1, 0, 1}, 0, 0, 0, 0, 180, 180, 0, 0, false}},
        {"holiday of kind 2 adds to the work",
         {pair(0, "08:00", 0, "17:00")},
         {},
         [](DayFixture& s) { s.holiday("2", 480); },
         {"Bayram",
          "08:00",
          "17:00",
          {480, 0, 0, 480},
          {0, -1, 0, 1},
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          true}},
        {"holiday of kind 3 only without work",
         {pair(0, "08:00", 0, "17:00")},
         {},
         [](DayFixture& s) { s.holiday("3", 480); },
         {"Bayram", "08:00", "17:00", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"holiday of kind 4 only with work",
         {},
         {},
         [](DayFixture& s) { s.holiday("0", 480); },
         {"Devamsız", "", "", {0, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 480, 480, 0, 0, false}},
        {"full day above the threshold",
         {pair(0, "08:00", 0, "17:00")},
         {},
         [](DayFixture& s) {
             s.ctx.ruleSets[1].fullDayField = Normal;
             s.ctx.ruleSets[1].fullDayThreshold = 420;
         },
         {"", "08:00", "17:00", {480, 0, 0, 0}, {1, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"no rule set: the pair counts as attendance only",
         {pair(-1, "22:00", 0, "06:00")},
         {},
         [](DayFixture& s) { s.ctx.ruleSets.clear(); },
         {"", "22:00", "06:00", {0, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"next-day mode counts last night's shift",
         {pair(-1, "22:00", 0, "06:00")},
         {},
         [](DayFixture& s) { s.ctx.ruleSets[1] = nextDayRuleSet(); },
         {"", "22:00", "06:00", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true}},
        {"next-day mode leaves tonight's shift to tomorrow",
         {pair(0, "22:00", 1, "06:00")},
         {},
         [](DayFixture& s) { s.ctx.ruleSets[1] = nextDayRuleSet(); },
         {"Devamsız", "", "", {0, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 480, 480, 0, 0, false}},
    };
    // clang-format on
    return cases;
}

TEST(DailyRules, DayCasesGiveTheirRows) {
    for (const DayCase& c : dayCases()) {
        SCOPED_TRACE(c.name);
        DayFixture s;
        if (c.setup)
            c.setup(s);
        const std::vector<TimesheetRow> rows = s.compute(c.records, c.leaves);
        ASSERT_EQ(rows.size(), 1u);
        expectRow(rows[0], c.out);
        EXPECT_EQ(rows[0].pkno, "00007");
        EXPECT_EQ(rows[0].day, kDay);
    }
}

TEST(DailyRules, LoneClockingsAreLogged) {
    DayFixture s;
    QStringList lines;
    s.compute({entryOnly(0, "08:00"), exitOnly(0, "17:00")}, {}, &lines);
    EXPECT_EQ(lines, QStringList({"00007 05.03.2030 Çıkış Eksik", "00007 05.03.2030 Giriş Eksik"}));
}

TEST(DailyRules, DepartmentOfTheDay) {
    struct Case {
        const char* name;
        std::vector<ClockRecord> records;
        std::vector<LeaveRow> leaves;
        int department;
    };
    const std::vector<Case> cases = {
        {"no record", {}, {}, 0},
        {"pair without department", {pair(0, "08:00", 0, "17:00")}, {}, 9},
        {"pairs of two departments make one row with the last one's",
         {pair(0, "08:00", 0, "12:00", 3), pair(0, "13:00", 0, "17:00", 4)},
         {},
         4},
        {"tomorrow's pair does not move the day's department",
         {pair(0, "08:00", 0, "17:00", 3), pair(1, "08:00", 1, "17:00", 4)},
         {},
         3},
        {"full-day leave", {pair(0, "08:00", 0, "17:00", 3)}, {fullDayLeave(480)}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayFixture s;
        const auto rows = s.compute(c.records, c.leaves);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].department, c.department);
    }
}

TEST(DailyRules, TwoDepartmentsCountTheWholeDay) {
    DayFixture s;
    const auto rows =
        s.compute({pair(0, "08:00", 0, "12:00", 3), pair(0, "13:00", 0, "17:00", 4)}, {});
    ASSERT_EQ(rows.size(), 1u);
    expectRow(rows[0],
              {"", "08:00", "17:00", {480, 0, 0, 0}, {0, -1, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, true});
    EXPECT_EQ(rows[0].sskDays, 1);
}

// The night window may be any of the five; its variant's planned rule set is the one in force.
TEST(DailyRules, ShiftVariantPicksItsRuleSet) {
    for (int variant = 2; variant <= rules::kShiftVariantCount; ++variant) {
        SCOPED_TRACE(variant);
        DayFixture s;
        s.group.variants[0] = {"Sabah", 360, 840, 0};
        s.group.variants[variant - 1] = {"Gece", 1200, 1800, 0};
        rules::RuleSet night = referenceRuleSet();
        night.code = 2;
        night.requiredMinutes = 300;
        s.ctx.ruleSets[2] = night;
        s.plans.groupRuleSets[{kDay, variant}] = 2;
        const auto rows = s.compute({pair(0, "22:00", 1, "06:00")}, {});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].fieldMinutes[1], 480);
        // The missing time is measured against the night rule set's required time.
        s.ctx.ruleSets[2].requiredMinutes = 2000;
        const auto again = s.compute({pair(0, "22:00", 1, "06:00")}, {});
        EXPECT_EQ(again[0].missing, 2000 - 840);
    }
}

TEST(DailyRules, PersonalPlanWinsOverTheGroupPlan) {
    DayFixture s;
    rules::RuleSet other = referenceRuleSet();
    other.code = 7;
    other.requiredMinutes = 600;
    s.ctx.ruleSets[7] = other;
    s.plans.personalRuleSets[kDay] = 7;
    const auto rows = s.compute({}, {});
    EXPECT_EQ(rows[0].absence, 600);
}

TEST(DailyRules, PlacementTables) {
    const rules::RuleSet normal = referenceRuleSet();
    const rules::RuleSet next = nextDayRuleSet();
    struct Case {
        const rules::RuleSet* rs;
        int entryOffset, entry, exitOffset, exit;
        Placement out;
    };
    const QDate d = kDay;
    const std::vector<Case> cases = {
        {&normal, -1, 1320, 0, 300, {false, 0, 0}},
        {&normal, -1, 1320, 0, 420, {true, 360, 420}},
        {&normal, -1, 1320, -1, 1400, {false, 0, 0}},
        {&normal, 0, 300, 0, 600, {true, 360, 600}},
        {&normal, 0, 1320, 1, 480, {true, 1320, 1800}},
        {&normal, 1, 300, 1, 420, {true, 1740, 1800}},
        {&normal, 1, 400, 1, 500, {false, 0, 0}},
        {&next, -1, 600, -1, 800, {true, 720, 800}},
        {&next, -1, 1320, 0, 360, {true, 1320, 1800}},
        {&next, 0, 300, 0, 700, {true, 1740, 2140}},
        {&next, 0, 300, 1, 100, {true, 1740, 2160}},
        {&next, 0, 800, 0, 900, {false, 0, 0}},
        {&next, 1, 100, 1, 200, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.entryOffset << " " << c.entry << " " << c.exitOffset << " " << c.exit);
        const Placement p = PlacePairInDay(*c.rs, d.addDays(c.entryOffset), c.entry,
                                           d.addDays(c.exitOffset), c.exit, d);
        EXPECT_EQ(p.counts, c.out.counts);
        if (c.out.counts) {
            EXPECT_EQ(p.start, c.out.start);
            EXPECT_EQ(p.end, c.out.end);
        }
    }
}

TEST(DailyRules, RecordsReadForADay) {
    struct Case {
        ClockRecord record;
        bool read;
    };
    const std::vector<Case> cases = {
        {pair(-2, "22:00", -1, "06:00"), true}, {pair(-2, "08:00", -2, "17:00"), false},
        {pair(-1, "08:00", -1, "17:00"), true}, {pair(1, "22:00", 2, "06:00"), true},
        {pair(2, "08:00", 2, "17:00"), false},  {pair(-1, "08:00", 1, "08:00"), false},
        {entryOnly(1, "08:00"), true},          {entryOnly(2, "08:00"), false},
        {exitOnly(-1, "17:00"), true},          {exitOnly(-2, "17:00"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordMayBelongTo(c.record, kDay), c.read)
            << c.record.entryDate.toString().toStdString() << " "
            << c.record.exitDate.toString().toStdString();
}

} // namespace
