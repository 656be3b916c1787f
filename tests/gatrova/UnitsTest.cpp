#include "gatrova/engine/Clock.h"
#include "gatrova/engine/Computation.h"
#include "gatrova/engine/TerminalImport.h"
#include "gatrova/engine/Transfer.h"

#include <gtest/gtest.h>

using namespace gatrova;

TEST(ClockTest, ClockTextsAndMinutes) {
    const struct {
        const char* text;
        int minutes;
    } cases[] = {{"__:__", -1},   {"9_:3_", 570},   {"12:00", 720}, {"00:45", 45},
                 {"25:00", 1500}, {"100:30", 6030}, {"_0:0_", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClockToMinutes(c.text), c.minutes) << c.text;
    for (const char* bad : {"1a:00", "", "ab"})
        EXPECT_THROW(ClockToMinutes(bad), ConversionError) << bad;

    const struct {
        int minutes;
        const char* text;
    } back[] = {{-1, "__:__"}, {0, "00:00"}, {570, "09:30"}, {1500, "25:00"}, {6030, "100:30"}};
    for (const auto& c : back)
        EXPECT_EQ(MinutesToClock(c.minutes), c.text) << c.minutes;
}

TEST(ClockTest, DaysAndSpans) {
    const QDate d(2024, 3, 1);
    EXPECT_EQ(CompareDays(d, d.addDays(1)), -1);
    EXPECT_EQ(CompareDays(d, d), 0);
    EXPECT_EQ(CompareDays(d.addDays(1), d), 1);
    EXPECT_EQ(MinutesBetween("22:00", "02:00", d, d.addDays(1)), 240);
    EXPECT_EQ(MinutesBetween("08:00", "08:30", d, d), 30);
}

TEST(ComputeDayTest, ExcessByLimitationType) {
    const std::vector<BreakWindow> lunch = {{0, 0, "Öğle", 720, 780}};
    GroupParameters dayTotal;
    dayTotal.limitType = DayTotal;
    dayTotal.allowance = 60;
    GroupParameters eachPeriod;
    eachPeriod.limitType = EachPeriod;
    eachPeriod.allowance = 30;
    GroupParameters other = dayTotal;
    other.limitType = 7;
    const auto period = [](int a, int b) { return DayPeriod{a, b, b - a, true}; };
    const struct {
        const char* name;
        std::vector<DayPeriod> periods;
        std::vector<BreakWindow> breaks;
        GroupParameters parameters;
        int used, excess;
    } cases[] = {
        {"day total with break", {period(690, 750), period(900, 940)}, lunch, dayTotal, 100, 10},
        {"each period",
         {period(0, 20), period(100, 145), period(200, 290)},
         {},
         eachPeriod,
         155,
         75},
        {"within allowance", {period(600, 630)}, {}, dayTotal, 30, 0},
        {"unknown type", {period(600, 900)}, {}, other, 300, 0},
        {"past midnight", {{1380, 1500, 120, true}}, lunch, dayTotal, 120, 60},
        {"open period", {{480, 0, 0, false}}, lunch, dayTotal, 0, 0},
    };
    for (const auto& c : cases) {
        const DayResult r = ComputeDay(c.periods, c.breaks, c.parameters, 30.0);
        EXPECT_EQ(r.used, c.used) << c.name;
        EXPECT_EQ(r.excess, c.excess) << c.name;
    }
    EXPECT_DOUBLE_EQ(ComputeDay({period(600, 670)}, {}, dayTotal, 30.0).wage, 5.0);
}

TEST(RoundingTest, WagesRoundExactly) {
    const struct {
        double wage;
        const char* step;
        const char* direction;
        double result;
    } cases[] = {
        {12.346, "0,01", "+", 12.35}, {12.344, "0,01", "+", 12.34}, {12.349, "0,01", "-", 12.34},
        {12.345, "0,01", "+", 12.34}, {0.1 + 0.2, "0,1", "+", 0.3}, {12.375, "0,05", "+", 12.35},
        {12.38, "0,05", "+", 12.40},  {12.35, "0.05", "+", 12.35},  {0.004, "0,01", "+", 0.00},
        {7.6, "1", "+", 8.0},         {7.6, "1", "-", 7.0},         {1234.5, "10", "+", 1230.0},
    };
    for (const auto& c : cases) {
        const std::optional<Micros> step = ParseStep(c.step);
        ASSERT_TRUE(step) << c.step;
        EXPECT_EQ(ToAmount(RoundWage(ToMicros(c.wage), *step, c.direction)), c.result)
            << c.wage << " " << c.step << " " << c.direction;
    }
    for (const char* bad : {"", "0", "0,0", "abc", "-1", "0,0000001", "1,2,3"})
        EXPECT_FALSE(ParseStep(bad)) << bad;
}

TEST(SortKeyTest, LinesSortByMinuteKeepingFileOrder) {
    TerminalLayout l;
    const std::pair<int, int> spans[kLayoutFieldCount] = {
        {1, 5}, {13, 4}, {10, 2}, {7, 2}, {18, 2}, {21, 2}, {24, 2}, {0, 0}, {0, 0}};
    for (int i = 0; i < kLayoutFieldCount; ++i)
        l.fields[size_t(i)] = {QString::number(spans[i].first), QString::number(spans[i].second)};
    EXPECT_EQ(LineSortKey(l, "00001 01.03.2024 08:30:00"), 202403010830LL);
    EXPECT_EQ(LineSortKey(l, "00001 01.03.2024 08:3x:00"), 0);
    const QByteArray file = "00001 01.03.2024 09:00:59\r\n"
                            "00002 01.03.2024 08:30:40\r\n"
                            "   \r\n"
                            "00003 01.03.2024 08:30:10\r\n"
                            "00004 01.0x.2024 23:00:00\r\n";
    const std::vector<QByteArray> sorted = SortedLines(l, file);
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].left(5), "00004");
    EXPECT_EQ(sorted[1].left(5), "00002");
    EXPECT_EQ(sorted[2].left(5), "00003");
    EXPECT_EQ(sorted[3].left(5), "00001");
}

TEST(LineRecordTest, SecondsOfTheMinuteOnly) {
    // A layout with a wide seconds field: whatever digits it holds, a line is read or rejected
    // for its time, never turned into an out-of-range second of the day.
    TerminalLayout l;
    const std::pair<int, int> spans[kLayoutFieldCount] = {
        {1, 5}, {13, 4}, {10, 2}, {7, 2}, {18, 2}, {21, 2}, {24, 10}, {0, 0}, {0, 0}};
    for (int i = 0; i < kLayoutFieldCount; ++i)
        l.fields[size_t(i)] = {QString::number(spans[i].first), QString::number(spans[i].second)};
    const std::pair<const char*, int> cases[] = {
        {"00001 01.03.2024 08:30:00", 30600},
        {"00001 01.03.2024 08:30:59", 30659},
        {"00001 01.03.2024 08:30:0000000059", 30659},
        {"00001 01.03.2024 08:30:60", -1},
        {"00001 01.03.2024 08:30:2147483647", -1},
        {"00001 01.03.2024 08:30:9999999999", -1},
        {"00001 01.03.2024 08:30:", -1},
    };
    for (const auto& [line, seconds] : cases) {
        QDate day;
        terminals::RejectedLine fault;
        const std::optional<LineRecord> r = ReadLineRecord(l, line, &day, &fault);
        EXPECT_EQ(r ? r->seconds : -1, seconds) << line;
        if (!r) {
            EXPECT_EQ(fault.reason, terminals::reason::InvalidTime) << line;
        }
    }
}
