#include "terminals/TerminalTypes.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace terminals;

TEST(LayoutTest, FieldsAreCutByPositionAndLength) {
    struct Case {
        const char* line;
        FieldSpan span;
        const char* expected;
    };
    const Case cases[] = {
        {"12345", {1, 5}, "12345"}, {"12345", {2, 2}, "23"}, {"12345", {4, 5}, "45"},
        {"12345", {6, 2}, ""},      {"12345", {1, 0}, ""},   {"12345", {0, 2}, "12"},
        {"", {1, 5}, ""},           {"ab", {2, 99}, "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutField(c.line, c.span), QString(c.expected))
            << c.line << " " << c.span.start << "," << c.span.length;
}

TEST(LayoutTest, LineFieldsFollowTheLayoutAndOverlapFreely) {
    TerminalType t;
    t.card = {1, 5};
    t.day = {7, 2};
    t.month = {10, 2};
    t.year = {13, 4};
    t.hour = {18, 2};
    t.minute = {21, 2};
    t.key = {24, 1};
    t.terminal = {26, 5};
    const LineFields f = CutLine("00012 03.04.2024 08:05 1 T1", t);
    EXPECT_EQ(f.card, "00012");
    EXPECT_EQ(f.dateText, "03.04.2024");
    EXPECT_EQ(f.timeText, "08:05");
    EXPECT_EQ(f.key, "1");
    EXPECT_EQ(f.terminalCode, "T1");

    // The preset reads a whole "HH:MM" as the hour; with an empty minute field the time has a
    // trailing ':' and fails the check.
    TerminalType preset = PresetTerminalType({});
    preset.hour = {18, 5};
    EXPECT_EQ(CutLine("00012 03.04.2024 08:05 1 T1", preset).timeText, "08:05:");
    EXPECT_EQ(LineMinutes("08:05:"), -1);
}

TEST(LayoutTest, TimeAndDateChecks) {
    struct TimeCase {
        const char* text;
        int minutes;
    };
    const TimeCase times[] = {{"08:05", 485}, {"00:00", 0},  {"23:59", 1439}, {"25:00", -1},
                              {"08:60", -1},  {"8:05", -1},  {"08-05", -1},   {"0a:05", -1},
                              {"08:0", -1},   {" 8:05", -1}, {":", -1},       {"08:005", -1}};
    for (const TimeCase& c : times)
        EXPECT_EQ(LineMinutes(c.text), c.minutes) << c.text;

    struct DateCase {
        const char* text;
        QDate date;
    };
    const DateCase dates[] = {{"03.04.2024", QDate(2024, 4, 3)}, {"29.02.2024", QDate(2024, 2, 29)},
                              {"29.02.2023", QDate()},           {"31.04.2024", QDate()},
                              {"3.4.2024", QDate(2024, 4, 3)},   {"03.04.24", QDate(2024, 4, 3)},
                              {"aa.04.2024", QDate()},           {"..", QDate()},
                              {"03.13.2024", QDate()},           {"03.04.202", QDate()}};
    for (const DateCase& c : dates)
        EXPECT_EQ(LineDate(c.text), c.date) << c.text;
}

TEST(LayoutTest, EntryKeysIgnoreEmptyBoxes) {
    TerminalType t;
    t.entryKeys = {"1", "3", "", ""};
    EXPECT_TRUE(t.isEntryKey("1"));
    EXPECT_TRUE(t.isEntryKey("3"));
    EXPECT_FALSE(t.isEntryKey("2"));
    EXPECT_FALSE(t.isEntryKey(""));
}
