#include "rules/CodeLists.h"
#include "rules/Rounding.h"
#include "rules/RuleSets.h"
#include "rules/WorkGroups.h"

#include <gtest/gtest.h>

using namespace rules;

namespace {

WorkGroup groupWith(std::initializer_list<ShiftVariant> variants) {
    WorkGroup g;
    int i = 0;
    for (const ShiftVariant& v : variants)
        g.variants[i++] = v;
    return g;
}

} // namespace

TEST(ShiftVariantOfTest, PicksTheFirstVariantWhoseWindowHoldsTheMinute) {
    const WorkGroup oneVariant = groupWith({{"Sabah", 360, 480}});
    const WorkGroup unnamed = groupWith({});
    const WorkGroup shifts = groupWith({{"Sabah", 360, 840}, {"Akşam", 840, 1320}});
    const WorkGroup night = groupWith({{"Gündüz", 480, 1020}, {"Gece", 1320, 1800}});
    // Variant 2 named while variant 1 is blank: only named variants are tried.
    const WorkGroup gap = groupWith({{"", 0, 1439}, {"İkinci", 600, 700}});
    const WorkGroup blankSecondName = groupWith({{"Sabah", 360, 840}, {"   ", 0, 1439}});
    struct Case {
        const char* what;
        const WorkGroup& group;
        int minute;
        int variant;
    } cases[] = {
        {"one named variant, outside its window", oneVariant, 1000, 1},
        {"no variant names", unnamed, 0, 1},
        {"start bound", shifts, 360, 1},
        {"shared bound goes to the lower variant", shifts, 840, 1},
        {"inside the second window", shifts, 841, 2},
        {"end bound", shifts, 1320, 2},
        {"outside every window", shifts, 1321, 0},
        {"before every window", shifts, 359, 0},
        {"night window before midnight", night, 1410, 2},
        {"night window after midnight", night, 300, 2},
        {"night window end after midnight", night, 360, 2},
        {"past the night window", night, 361, 0},
        {"blank variant 1 is skipped", gap, 100, 0},
        {"named variant 2 matches", gap, 650, 2},
        {"a name of blanks counts as empty", blankSecondName, 1000, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftVariantOf(c.group, c.minute), c.variant) << c.what;
}

TEST(WindowTimeTest, ReadsTheMaskTextAsTheEditorAlwaysDid) {
    struct Case {
        const char* text;
        int minutes;
    } cases[] = {
        {"__:__", -1},   {"08:30", 510},  {"00:00", 0},    {"__:30", 30},   {"0_:15", 15},
        {"_0:15", 15},   {"_8:30", 510},  {"8_:30", 4830}, {"22:__", 1320}, {"22:3_", 1350},
        {"22:_3", 1323}, {"23:59", 1439}, {"  :  ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWindowTime(c.text), c.minutes) << c.text;
}

TEST(WindowTimeTest, AnEndBeforeTheStartRunsPastMidnight) {
    EXPECT_EQ(StoredWindowEnd(1320, 360), 1800);
    EXPECT_EQ(StoredWindowEnd(360, 840), 840);
    EXPECT_EQ(StoredWindowEnd(600, 600), 600);
}

TEST(RemapClockTimeTest, SpreadsTimesOfTheFirstMatchingRuleOverItsTarget) {
    const std::vector<RemapRule> rules = {
        // ordered by source start, then source end
        {1, 450, 480, 480, 490, "G"},     // 07:30-08:00 -> 08:00-08:10
        {2, 450, 495, 480, 485, "G"},     // overlaps the first, loses to it
        {3, 460, 495, 480, 485, "C"},     // exits only
        {4, 1000, 1010, 1005, 1005, "G"}, // no target width
    };
    struct Case {
        const char* what;
        int t;
        const char* kind;
        int result;
    } cases[] = {
        {"source start", 450, "G", 480},
        {"07:55 into 08:00-08:10", 475, "G", 485},
        {"08:00 stays 08:00", 480, "G", 480},
        {"overlap: first rule wins", 470, "G", 480},
        {"second rule past the first's end", 492, "G", 482},
        {"source end is inclusive", 495, "G", 480},
        {"one minute after the source end", 496, "G", 496},
        {"exit rule", 472, "C", 482},
        {"entry rule never moves an exit", 455, "C", 455},
        {"zero-width target maps to its start", 1003, "G", 1005},
        {"no rule", 700, "G", 700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemapClockTime(rules, c.t, c.kind), c.result) << c.what;
}

TEST(RemapClockTimeTest, TheDocumentedExample) {
    const std::vector<RemapRule> rules = {{1, 450, 495, 480, 485, "G"}};
    EXPECT_EQ(RemapClockTime(rules, 472, "G"), 482);
}

TEST(DayScaleRuleSetTest, StoresClockTimesOnOneScaleFromTheDayTurn) {
    struct Case {
        const char* what;
        int dayTurn;
        int enteredStart;
        int storedStart;
        int bandStart, bandEnd, storedBandStart, storedBandEnd;
        int breakStart, breakEnd, storedBreakStart, storedBreakEnd;
        int dayEnd, storedDayEnd;
    } cases[] = {
        {"start before a 06:00 turn", 360, 330, 1770, 360, 840, 360, 840, 720, 750, 720, 750, 300,
         1740},
        {"night band across midnight", 1320, 1320, 1320, 1320, 360, 1320, 1800, 120, 150, 1560,
         1590, 480, 1920},
        {"day end equal to the turn", 0, 480, 480, 480, 1020, 480, 1020, 1430, 10, 1430, 1450, 0,
         1440},
        {"day end after the turn stays", 360, 480, 480, 300, 420, 1740, 1860, 600, 600, 600, 600,
         1320, 1320},
    };
    for (const Case& c : cases) {
        RuleSet r;
        r.dayTurn = c.dayTurn;
        r.officialStart = c.enteredStart;
        r.officialEnd = 840;
        r.entryLateLimit = r.entryEarlyLimit = r.exitEarlyLimit = r.exitLateLimit = 0;
        r.bands[0] = {1, c.bandStart, c.bandEnd, 0, 600};
        r.breaks[0] = {"Öğle", c.breakStart, c.breakEnd};
        r.dayEnd = c.dayEnd;
        r.requiredMinutes = 450;
        const RuleSet s = DayScaleRuleSet(r);
        EXPECT_EQ(s.officialStart, c.storedStart) << c.what;
        EXPECT_EQ(s.officialEnd, 840 < c.dayTurn ? 840 + 1440 : 840) << c.what;
        EXPECT_EQ(s.entryEarlyLimit, 0 < c.dayTurn ? 1440 : 0) << c.what;
        EXPECT_EQ(s.bands[0].start, c.storedBandStart) << c.what;
        EXPECT_EQ(s.bands[0].end, c.storedBandEnd) << c.what;
        EXPECT_EQ(s.breaks[0].start, c.storedBreakStart) << c.what;
        EXPECT_EQ(s.breaks[0].end, c.storedBreakEnd) << c.what;
        EXPECT_EQ(s.dayEnd, c.storedDayEnd) << c.what;
        EXPECT_EQ(s.dayTurn, c.dayTurn) << c.what;
        EXPECT_EQ(s.requiredMinutes, 450) << "durations stay as entered";
    }
}

TEST(DayScaleRuleSetTest, OnlyTheFirstFourBandsSatisfyTheWorkBandCheck) {
    RuleSet r;
    EXPECT_FALSE(HasWorkBandInFirstFour(r));
    r.bands[4].field = 1;
    r.bands[5].field = 2;
    EXPECT_FALSE(HasWorkBandInFirstFour(r));
    r.bands[3].field = 1;
    EXPECT_TRUE(HasWorkBandInFirstFour(r));
}

TEST(ExtraKindCodeTest, TheLowestFreeCodeFromOneToSix) {
    EXPECT_EQ(LowestFreeKindCode({}), 1);
    EXPECT_EQ(LowestFreeKindCode({1, 2, 4}), 3);
    EXPECT_EQ(LowestFreeKindCode({2, 3, 4, 5, 6}), 1);
    EXPECT_EQ(LowestFreeKindCode({1, 2, 3, 4, 5, 6}), 0);
}
