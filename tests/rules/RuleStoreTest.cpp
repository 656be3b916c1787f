#include "rules/Periods.h"
#include "rules/Rounding.h"
#include "rules/RuleSets.h"
#include "rules/WorkGroups.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rules;

namespace {

RuleSet dayShift(const QString& name) {
    RuleSet r;
    r.name = name;
    r.dayTurn = 360;
    r.officialStart = 330; // before the day turn
    r.entryEarlyLimit = 320;
    r.entryLateLimit = 340;
    r.officialEnd = 840;
    r.exitEarlyLimit = 830;
    r.exitLateLimit = 850;
    r.bands[0] = {1, 330, 840, 0, 480};
    r.bands[5] = {2, 840, 300, 30, 120};
    r.breaks[0] = {"Öğle \"arası\"", 720, 750};
    r.breaks[7] = {"Gece", 1430, 20};
    r.fullDayField = 1;
    r.fullDayThreshold = 240;
    r.requiredMinutes = 450;
    r.absencePenalty = 60;
    r.latePercent = 100;
    r.earlyLeavePercent = 50;
    r.missingPercent = 999;
    r.normalWorkFirst = true;
    r.dayEnd = 360;
    r.countToNextDay = false;
    return DayScaleRuleSet(r);
}

} // namespace

TEST(RuleSetsTest, StoresEveryValueAndLoadsItBack) {
    TestDatabase t;
    RuleSets store(t.dm());
    const RuleSet r = dayShift("Gündüz");
    const int code = store.add(r);
    const RuleSet back = *store.load(code);
    EXPECT_EQ(back.officialStart, 1770);
    EXPECT_EQ(back.entryEarlyLimit, 1760);
    EXPECT_EQ(back.officialEnd, 840);
    EXPECT_EQ(back.bands[0].start, 1770);
    EXPECT_EQ(back.bands[0].end, 2280);
    EXPECT_EQ(back.bands[5].start, 840);
    EXPECT_EQ(back.bands[5].end, 1740);
    EXPECT_EQ(back.bands[5].minimum, 30);
    EXPECT_FALSE(back.bands[2].used());
    EXPECT_EQ(back.breaks[0].name, "Öğle \"arası\"");
    EXPECT_EQ(back.breaks[7].start, 1430);
    EXPECT_EQ(back.breaks[7].end, 1460);
    EXPECT_EQ(back.dayEnd, 1800);
    EXPECT_EQ(back.missingPercent, 999);
    EXPECT_TRUE(back.normalWorkFirst);
    EXPECT_FALSE(back.countToNextDay);
    EXPECT_EQ(t.dm().scalar("select hestur from puanbilgi").toString(), "-1");
    EXPECT_EQ(t.dm().scalar("select gunkay from puanbilgi").toString(), "0");
    EXPECT_TRUE(t.dm().scalar("select cseba3 from puanbilgi").isNull())
        << "an unused band is stored empty";
    EXPECT_TRUE(t.dm().scalar("select mad2 from puanbilgi").isNull());
}

TEST(RuleSetsTest, AChangeKeepsTheCodeAndAFailedChangeKeepsTheOldRuleSet) {
    TestDatabase t;
    RuleSets store(t.dm());
    store.add(dayShift("Birinci"));
    const int code = store.add(dayShift("İkinci"));
    RuleSet changed = *store.load(code);
    changed.name = "İkinci vardiya";
    changed.requiredMinutes = 420;
    store.change(changed);
    EXPECT_EQ(store.load(code)->name, "İkinci vardiya");
    EXPECT_EQ(store.load(code)->requiredMinutes, 420);
    EXPECT_EQ(store.list().size(), 2u);

    changed.name = QString(31, 'x'); // longer than the column: the insert fails
    EXPECT_THROW(store.change(changed), db::DbError);
    ASSERT_TRUE(store.load(code));
    EXPECT_EQ(store.load(code)->name, "İkinci vardiya");

    EXPECT_TRUE(store.nameTaken("Birinci"));
    EXPECT_FALSE(store.nameTaken("Birinci", QString("Birinci")));
    store.remove(1);
    EXPECT_EQ(store.list().size(), 1u);
    store.removeAll();
    EXPECT_TRUE(store.list().empty());
}

TEST(WorkGroupsTest, DeletingAGroupRemovesItsPlansAndTakesItFromItsEmployees) {
    TestDatabase t;
    WorkGroups groups(t.dm());
    WorkGroup g;
    g.name = "Vardiya \"A\"";
    g.variants[0] = {"Gece", 1320, StoredWindowEnd(1320, 360), 1320};
    g.periodMinutes = 13500;
    g.dailyMinutes = 450;
    g.terminalCode = " T1 ";
    const int a = groups.add(g);
    g.name = "Vardiya B";
    const int b = groups.add(g);
    EXPECT_EQ(groups.load(a)->variants[0].windowEnd, 1800);
    EXPECT_EQ(groups.load(a)->terminalCode, "T1");
    EXPECT_EQ(groups.load(a)->variants[1].windowStart, -1);

    const QDate d(2026, 1, 5);
    for (int code : {a, b}) {
        t.dm().exec("insert into plang (tarih, gkod, ttkod) values (?, ?, 1)", {d, code});
        t.dm().exec("insert into plana (tarih, gkod, agkod, mtkod) values (?, ?, 1, 1)", {d, code});
        t.dm().exec("insert into kimlik (ps, pkno, grup) values (?, ?, ?)",
                    {code, QString::number(code), code});
    }
    groups.remove(a);
    EXPECT_FALSE(groups.load(a));
    EXPECT_EQ(t.dm().scalar("select count(*) from plang where gkod = ?", {a}).toInt(), 0);
    EXPECT_EQ(t.dm().scalar("select count(*) from plana where gkod = ?", {a}).toInt(), 0);
    EXPECT_TRUE(
        t.dm().scalar("select grup from kimlik where pkno = ?", {QString::number(a)}).isNull());
    EXPECT_EQ(t.dm().scalar("select grup from kimlik where pkno = ?", {QString::number(b)}).toInt(),
              b);
    EXPECT_EQ(t.dm().scalar("select count(*) from plana").toInt(), 1);

    g = *groups.load(b);
    g.name = "Vardiya C";
    groups.change(g);
    EXPECT_EQ(groups.byName("Vardiya C")->code, b);
    groups.removeAll();
    EXPECT_TRUE(groups.list().empty());
    EXPECT_EQ(t.dm().scalar("select count(*) from plana").toInt(), 0);
    EXPECT_EQ(t.dm().scalar("select count(*) from kimlik where grup is not null").toInt(), 0);
}

TEST(RoundingTest, RulesSettingsAndPenaltyRoutingRoundTrip) {
    TestDatabase t;
    RemapRules rules(t.dm());
    rules.add({0, 500, 520, 510, 515, "C"});
    rules.add({0, 450, 495, 480, 485, "G"});
    EXPECT_EQ(rules.list().front().code, 1);
    EXPECT_EQ(rules.inSourceOrder().front().code, 2);
    EXPECT_EQ(RemapClockTime(t.dm(), 472, "G"), 482);
    EXPECT_EQ(t.dm().scalar("select degbassaat from saatyuv where kod = 2").toString(), "08:00");
    rules.change({2, 450, 495, 480, 490, "G"});
    EXPECT_EQ(RemapClockTime(t.dm(), 472, "G"), 482);
    EXPECT_EQ(RemapClockTime(t.dm(), 477, "G"), 487);
    rules.remove(2);
    EXPECT_EQ(RemapClockTime(t.dm(), 472, "G"), 472);

    SaveRounding(t.dm(), {0, "-", 0.0, "x"});
    const RoundingSettings s = LoadRounding(t.dm());
    EXPECT_EQ(s.minuteStep, 1) << "a minute step of 00 is stored as 1";
    EXPECT_EQ(s.minuteDirection, "-");
    EXPECT_DOUBLE_EQ(s.amountStep, 0.01);
    EXPECT_EQ(s.amountDirection, "+") << "any direction but '-' shows as '+'";

    SavePenaltyRouting(t.dm(), {1, 2, 0, 3, 4});
    const PenaltyRouting p = LoadPenaltyRouting(t.dm());
    EXPECT_EQ(p.penaltyField2, 2);
    EXPECT_EQ(p.absenceField, 3);
    EXPECT_EQ(p.collectField, 4);
    EXPECT_EQ(t.dm().scalar("select count(*) from gceza").toInt(), 1);
}

TEST(PeriodsTest, PeriodsListByRangeAndHolidayTypesDeleteByName) {
    TestDatabase t;
    PayPeriods periods(t.dm());
    periods.add({0, "Ocak", 1, QDate(2026, 1, 1), QDate(2026, 1, 31), 90, 1, 0, 0, 1, 2});
    periods.add({0, "Şubat \"kısa\"", 1, QDate(2026, 2, 1), QDate(2026, 2, 28), 0, 0, 30, 2, 1, 2});
    EXPECT_EQ(periods.list().at(1).name, "Şubat \"kısa\"");
    EXPECT_EQ(periods.list().at(0).shortfallMinutes, 90);
    const auto between = periods.listBetween(QDate(2026, 1, 15), QDate(2026, 3, 1));
    ASSERT_EQ(between.size(), 1u);
    EXPECT_EQ(between[0].end, QDate(2026, 2, 28));
    PayPeriod p = between[0];
    p.start = QDate(2026, 2, 2);
    periods.change(p);
    EXPECT_EQ(periods.list().at(1).start, QDate(2026, 2, 2));
    periods.remove(1);
    EXPECT_EQ(periods.list().size(), 1u);

    HolidayTypes types(t.dm());
    types.add({0, "Hafta Tatili", 450, 1, 1, "1"});
    types.add({0, "Bayram", 450, 1, 0, "0"});
    EXPECT_EQ(types.load(2)->kind, "0");
    types.removeByName("Hafta Tatili");
    ASSERT_EQ(types.list().size(), 1u);
    EXPECT_EQ(types.list().front().name, "Bayram");
}
