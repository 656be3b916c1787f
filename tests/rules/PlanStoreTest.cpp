#include "rules/Plans.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rules;

namespace {

int countRows(TDmod& dm, const QString& sql, const db::Params& params = {}) {
    return dm.scalar(sql, params).toInt();
}

void addNames(TDmod& dm) {
    dm.exec("insert into tatil (kod, ad) values (1, 'Hafta Tatili')");
    dm.exec("insert into tatil (kod, ad) values (2, 'Bayram')");
    dm.exec("insert into puanbilgi (kod, ad) values (1, 'Gündüz')");
    dm.exec("insert into puanbilgi (kod, ad) values (2, 'Gece')");
}

} // namespace

TEST(PlanWriterTest, WritesTheWeekdayTemplateOverTheRangeAndReplacesOnlyIt) {
    TestDatabase t;
    addNames(t.dm());
    const PlanKey key{PlanKind::GroupHolidays, 7};
    // An older plan inside and outside the range, and another group's plan.
    for (const QDate& d : {QDate(2026, 1, 7), QDate(2026, 2, 2)})
        t.dm().exec("insert into plang (tarih, gkod, ttkod) values (?, 7, 2)", {d});
    t.dm().exec("insert into plang (tarih, gkod, ttkod) values (?, 8, 2)", {QDate(2026, 1, 7)});

    WeeklyTemplate weekend{0, 0, 0, 0, 0, 1, 1};
    std::vector<int> steps;
    ASSERT_TRUE(WritePlan(t.dm(), key, QDate(2026, 1, 1), QDate(2026, 1, 31), weekend,
                          [&](int done) { return steps.push_back(done), true; }));
    EXPECT_EQ(steps.size(), 31u);
    EXPECT_EQ(steps.back(), 31);

    const std::vector<PlanRow> rows = ListPlan(t.dm(), key);
    ASSERT_EQ(rows.size(), 9u + 1u) << "9 weekend days of January 2026 and the February row";
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_GE(rows[i].date.dayOfWeek(), 6) << rows[i].date.toString().toStdString();
        EXPECT_EQ(rows[i].name, "Hafta Tatili");
    }
    EXPECT_EQ(rows.back().date, QDate(2026, 2, 2));
    EXPECT_EQ(countRows(t.dm(), "select count(*) from plang where gkod = 8"), 1);
    EXPECT_EQ(countRows(t.dm(), "select count(*) from plang where tarih is null"), 0);
}

TEST(PlanWriterTest, VariantsArePlannedApartAndAStopKeepsTheOldPlan) {
    TestDatabase t;
    addNames(t.dm());
    const WeeklyTemplate everyDay{1, 1, 1, 1, 1, 1, 1};
    const QDate from(2026, 3, 1), to(2026, 3, 10);
    WritePlan(t.dm(), {PlanKind::GroupRuleSets, 3, 1}, from, to, everyDay);
    WritePlan(t.dm(), {PlanKind::GroupRuleSets, 3, 2}, from, to,
              WeeklyTemplate{2, 2, 2, 2, 2, 0, 0});
    EXPECT_EQ(ListPlan(t.dm(), {PlanKind::GroupRuleSets, 3, 1}).size(), 10u);
    EXPECT_EQ(ListPlan(t.dm(), {PlanKind::GroupRuleSets, 3, 2}).size(), 7u);

    int calls = 0;
    EXPECT_FALSE(WritePlan(t.dm(), {PlanKind::GroupRuleSets, 3, 1}, from, to, WeeklyTemplate{},
                           [&](int) { return ++calls < 5; }));
    EXPECT_EQ(ListPlan(t.dm(), {PlanKind::GroupRuleSets, 3, 1}).size(), 10u)
        << "a stopped run changes nothing";

    EXPECT_TRUE(WritePlan(t.dm(), {PlanKind::GroupRuleSets, 3, 1}, to, from, everyDay));
    EXPECT_EQ(ListPlan(t.dm(), {PlanKind::GroupRuleSets, 3, 1}).size(), 10u)
        << "a start after the end writes nothing";
}

TEST(PlanLookupTest, PersonalPlanWinsAndAnEmptyPersonalCodeFallsBack) {
    TestDatabase t;
    addNames(t.dm());
    const QDate d1(2026, 4, 6), d2(2026, 4, 7), d3(2026, 4, 8), d4(2026, 4, 9);
    const WeeklyTemplate group{1, 1, 1, 1, 1, 1, 1};
    WritePlan(t.dm(), {PlanKind::GroupRuleSets, 5, 1}, d1, d3, group);
    WritePlan(t.dm(), {PlanKind::GroupHolidays, 5}, d1, d3, WeeklyTemplate{2, 2, 2, 2, 2, 2, 2});
    WritePlan(t.dm(), {PlanKind::PersonRuleSets, 0, 0, "00042"}, d1, d1,
              WeeklyTemplate{2, 2, 2, 2, 2, 2, 2});
    WritePlan(t.dm(), {PlanKind::PersonHolidays, 0, 0, "00042"}, d1, d1,
              WeeklyTemplate{1, 1, 1, 1, 1, 1, 1});
    t.dm().exec("insert into perplanmes (pkno, tarih, mesaikod) values ('00042', ?, null)", {d2});
    t.dm().exec("insert into perplantat (pkno, tarih, tatilkod) values ('00042', ?, 0)", {d2});

    struct Case {
        const char* what;
        const char* pkno;
        int variant;
        QDate date;
        int ruleSet;
        int holiday;
    } cases[] = {
        {"personal plan wins", "00042", 1, d1, 2, 1},
        {"empty personal codes fall back to the group", "00042", 1, d2, 1, 2},
        {"no personal row", "00043", 1, d3, 1, 2},
        {"variant without a plan", "00043", 2, d3, 0, 2},
        {"date without any plan", "00042", 1, d4, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RuleSetFor(t.dm(), c.pkno, 5, c.variant, c.date), c.ruleSet) << c.what;
        EXPECT_EQ(HolidayTypeFor(t.dm(), c.pkno, 5, c.date), c.holiday) << c.what;
    }

    DeletePersonalPlanDay(t.dm(), PlanKind::PersonRuleSets, "00042", d1);
    EXPECT_EQ(RuleSetFor(t.dm(), "00042", 5, 1, d1), 1);
    DeletePersonalPlan(t.dm(), PlanKind::PersonHolidays, "00042");
    EXPECT_EQ(HolidayTypeFor(t.dm(), "00042", 5, d1), 2);
}
