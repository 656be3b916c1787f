#include "TimesheetFixture.h"

#include "rules/Rounding.h"

#include <QTime>

#include <gtest/gtest.h>

using namespace timesheet;
using F = TimesheetFixture;

namespace {

// 70 employees over three groups of those computed together, some hired during the days, some
// with a night pair, and the number 00040 twice (the second one hired later). Returns the
// numbers of the first 70.
QStringList addEmployeesComputedTogether(F& f) {
    QStringList cards;
    for (int i = 1; i <= 70; ++i) {
        const QString card = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        cards << card;
        f.addPerson(card, 1, i % 7 == 0 ? F::day(2) : QDate());
        f.addPair(card, F::day(2), QTime(7, 0).addSecs(60 * i).toString("hh:mm"), F::day(2),
                  "17:00");
        if (i % 3 == 0)
            f.addPair(card, F::day(3), "22:00", F::day(4),
                      QTime(5, 0).addSecs(60 * i).toString("hh:mm"));
    }
    f.addPerson("00040", 1, F::day(3));
    return cards;
}

TEST(DailyComputationStore, WritesOneRowPerDayAndTheSameRowsAgain) {
    F f;
    f.addPerson("00001", 1);
    f.addPair("00001", F::day(2), "08:30", F::day(2), "19:00");
    f.addPair("00001", F::day(3), "22:00", F::day(4), "06:30");
    QStringList log;
    DailyObserver obs;
    obs.log = [&](const QString& s) { log << s; };
    const DailyResult r = DailyComputation(f.dm()).run(f.march(1, 3), obs);
    ASSERT_EQ(r.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.employees, 1);
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(log.first(), "*** Hesaplama İşlemi Başladı ***");
    EXPECT_EQ(log[2], "İşlem Yapılan Personel Sayısı = 1");
    EXPECT_EQ(log[log.size() - 2], "*** Hesaplama İşlemi Tamamlandı ***");

    const db::Rows day2 = f.dm().select(
        "select giris, cikis, status, gecs, gecd, gecg, geccezad, saat1, dakika1, gun1, "
        "saat2, dakika2, gun2, devamsizlikd, eksikd, gircik, sskd, bolum from puantaj "
        "where pkno = ? and tarih = ?",
        {"00001", F::day(2)});
    ASSERT_EQ(day2.size(), 1);
    const QVariantList expected{"08:30", "19:00", "",  "00:30",    30, 1, 60, "07:30", 450,
                                0,       "02:00", 120, QVariant(), 0,  0, 1,  1,       1};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(day2.data[0][i], expected[i]) << day2.columns[i].toStdString();

    const db::Rows day1 =
        f.dm().select("select status, devamsizliks, devamsizlikd, devamsizlikg, devcezad, gircik "
                      "from puantaj where pkno = ? and tarih = ?",
                      {"00001", F::day(1)});
    EXPECT_EQ(day1.data[0], (QVariantList{"Devamsız", "08:00", 480, 1, 480, QVariant()}));

    const auto first = f.timesheetRows();
    ASSERT_EQ(DailyComputation(f.dm()).run(f.march(1, 3)).outcome, RunOutcome::Completed);
    EXPECT_EQ(f.timesheetRows(), first);
}

TEST(DailyComputationStore, StoppedOrFailedRunKeepsTheEarlierRows) {
    F f;
    f.addPerson("00001", 1);
    f.addPerson("00002", 1);
    f.addPair("00001", F::day(2), "08:00", F::day(2), "17:00");
    f.addPair("00002", F::day(2), "08:00", F::day(2), "17:00");
    ASSERT_EQ(DailyComputation(f.dm()).run(f.march(1, 3)).outcome, RunOutcome::Completed);
    const auto before = f.timesheetRows();

    f.dm().exec("delete from gircik");
    DailyObserver stopAfterFirst;
    stopAfterFirst.employeeDone = [](int done, int) { return done < 1; };
    EXPECT_EQ(DailyComputation(f.dm()).run(f.march(1, 5), stopAfterFirst).outcome,
              RunOutcome::Stopped);
    EXPECT_EQ(f.timesheetRows(), before);

    // A failure half-way (a payroll field column gone from under the run) keeps them too.
    f.dm().exec("alter table puantaj drop gun3");
    EXPECT_THROW(DailyComputation(f.dm()).run(f.march(1, 5)), db::DbError);
    EXPECT_EQ(f.timesheetRows().size(), before.size());
}

TEST(DailyComputationStore, EmploymentDatesBoundTheRows) {
    F f;
    f.addPerson("00001", 1, F::day(3));
    f.addPerson("00002", 1, {}, F::day(2));
    f.addPerson("00003", 1, F::day(20));
    for (const char* card : {"00001", "00002", "00003"})
        for (int d : {1, 5, 25})
            f.dm().exec("insert into puantaj (pkno, tarih) values (?, ?)", {card, F::day(d)});

    ASSERT_EQ(DailyComputation(f.dm()).run(f.march(1, 4)).outcome, RunOutcome::Completed);
    EXPECT_EQ(f.timesheetDays("00001"),
              (QList<QDate>{F::day(3), F::day(4), F::day(5), F::day(25)}));
    EXPECT_EQ(f.timesheetDays("00002"), (QList<QDate>{F::day(1), F::day(2)}));
    EXPECT_EQ(f.timesheetDays("00003"), (QList<QDate>{F::day(25)}));
}

// Employees are read and their old rows deleted many at a time; each must get the rows it gets
// when computed alone, also when an employee number stands twice in the personnel (the later
// one's rows replace the earlier one's, as when each is computed in turn).
TEST(DailyComputationStore, EmployeesComputedTogetherGetTheRowsOfEachComputedAlone) {
    F f;
    const QStringList cards = addEmployeesComputedTogether(f);
    ASSERT_EQ(DailyComputation(f.dm()).run(f.march(1, 4)).outcome, RunOutcome::Completed);
    const auto together = f.timesheetRows();

    f.dm().exec("delete from puantaj");
    for (const QString& card : cards) {
        Selection one = f.march(1, 4);
        one.cardFrom = one.cardTo = card;
        ASSERT_EQ(DailyComputation(f.dm()).run(one).outcome, RunOutcome::Completed);
    }
    EXPECT_EQ(f.timesheetRows(), together);
}

TEST(DailyComputationStore, SelectionChecksAndEmployeesWithoutGroup) {
    F f;
    f.addPerson("00001", 0);
    f.addPerson("00002", 1);
    f.addPerson("00003", 1);
    f.dm().exec("insert into puantaj (pkno, tarih) values ('00001', ?)", {F::day(2)});

    Selection reversed = f.march(3, 1);
    EXPECT_EQ(DailyComputation(f.dm()).run(reversed).check, SelectionCheck::DatesReversed);
    Selection cards = f.march(1, 3);
    cards.cardFrom = "00003";
    cards.cardTo = "00002";
    EXPECT_EQ(DailyComputation(f.dm()).run(cards).check, SelectionCheck::CardsReversed);
    EXPECT_TRUE(f.timesheetRows().size() == 1);

    Selection from = f.march(1, 3);
    from.cardFrom = "00002";
    EXPECT_EQ(DailyComputation(f.dm()).run(from).employees, 2);

    QStringList log;
    DailyObserver obs;
    obs.log = [&](const QString& s) { log << s; };
    Selection all = f.march(1, 3);
    all.cardTo = "00001";
    DailyComputation(f.dm()).run(all, obs);
    EXPECT_TRUE(log.contains("00001 Grubu Bulunamadı..."));
    EXPECT_TRUE(f.timesheetDays("00001").isEmpty());
}

TEST(MonthlyComputationStore, WritesOneWageRowPerPeriod) {
    F f;
    f.addPerson("00001", 1);
    f.addPair("00001", F::day(2), "08:00", F::day(2), "19:00");
    f.addPair("00001", F::day(3), "08:30", F::day(3), "17:00");
    f.dm().exec("insert into avans (pkno, tarih, miktar, turkod) values ('00001', ?, 500, 2)",
                {F::day(2)});
    f.dm().exec("insert into avans (pkno, tarih, miktar, turkod) values ('00001', ?, -200, 4)",
                {F::day(3)});
    f.dm().exec("insert into odeme (pkno, bastar, bittar, nodenen, fmodenen) values "
                "('00001', ?, ?, 100, 20)",
                {F::day(1), F::day(3)});
    ASSERT_EQ(DailyComputation(f.dm()).run(f.march(1, 3)).outcome, RunOutcome::Completed);

    // The money totals follow the stored rounding of amounts, not that of minutes.
    struct Case {
        rules::RoundingSettings rounding;
        double normal, overtime; // NCUCRET, FMUCRET
    };
    const Case cases[] = {{{1, "+", 0.01, "+"}, 2325, 360},
                          {{1, "+", 100, "-"}, 2300, 300},
                          {{1, "-", 1000, "+"}, 3000, 1000}};
    for (const Case& c : cases) {
        rules::SaveRounding(f.dm(), c.rounding);
        for (int run = 0; run < 2; ++run)
            ASSERT_TRUE(MonthlyComputation(f.dm()).run(f.march(1, 3)).completed());
        const db::Rows r = f.dm().select(
            "select donem, saat1, ucret1, gun1, saat2, ucret2, ncsaat, ncucret, fmsaat, fmucret, "
            "gecs, gecu, geccezau, devs, devu, devg, ex1, ex2, ex4, ekkaz, ekkes, ays, ayu, yolu, "
            "ncodenen, fmodenen, sskg, topeks, devir, nckalan from ucretler where pkno = '00001'");
        ASSERT_EQ(r.size(), 1);
        // 480 + 450 normal minutes at 2.5; 120 overtime minutes at 2 + 50 %; one absent day.
        const QVariantList expected{
            0,       "15:30",  2325.0,  0.0,        "02:00",    360.0,
            "15:30", c.normal, "02:00", c.overtime, "00:30",    -75.0,
            -150.0,  "08:00",  -1200.0, 1.0,        QVariant(), 500.0,
            -200.0,  500.0,    -200.0,  "00:00",    0.0,        30.0,
            100.0,   20.0,     2.0,     "00:30",    0.0,        c.normal - 200 + 500 + 30 - 100};
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(r.data[0][i], expected[i])
                << r.columns[i].toStdString() << " " << c.rounding.amountStep;
    }
}

// Extra earnings, payments and earlier wage rows belong to their own person and, for extra
// earnings, to the days the person was employed.
TEST(MonthlyComputationStore, EachPersonGetsOnlyTheirOwnRows) {
    F f;
    f.addPerson("00001", 1);
    f.addPerson("00002", 1, F::day(2));
    f.addPerson("00003", 1);
    const auto addExtra = [&](const QString& card, int day, double amount, int kind) {
        f.dm().exec("insert into avans (pkno, tarih, miktar, turkod) values (?, ?, ?, ?)",
                    {card, F::day(day), amount, kind});
    };
    addExtra("00001", 2, 500, 2);
    addExtra("00002", 1, 300, 1); // before the hiring day
    addExtra("00002", 3, -50, 3);
    f.dm().exec("insert into odeme (pkno, bastar, bittar, nodenen, fmodenen) values "
                "('00002', ?, ?, 40, 10)",
                {F::day(1), F::day(3)});
    const auto addWageRow = [&](const QString& card, int lastDay) {
        f.dm().exec("insert into ucretler (pkno, bastar, bittar, ex5) values (?, ?, ?, 9)",
                    {card, F::day(1), F::day(lastDay)});
    };
    addWageRow("00001", 3);
    addWageRow("00003", 2); // another period
    ASSERT_EQ(DailyComputation(f.dm()).run(f.march(1, 3)).outcome, RunOutcome::Completed);
    ASSERT_TRUE(MonthlyComputation(f.dm()).run(f.march(1, 3)).completed());

    const db::Rows r = f.dm().select("select pkno, bittar, ex1, ex2, ex3, ex5, ekkaz, ekkes, "
                                     "ncodenen, fmodenen from ucretler order by pkno, bittar");
    const QVariant none;
    const QList<QVariantList> expected{
        {"00001", F::day(3), none, 500.0, none, none, 500.0, 0.0, 0.0, 0.0},
        {"00002", F::day(3), none, none, -50.0, none, 0.0, -50.0, 40.0, 10.0},
        {"00003", F::day(2), none, none, none, 9.0, none, none, none, none},
        {"00003", F::day(3), none, none, none, none, 0.0, 0.0, 0.0, 0.0}};
    ASSERT_EQ(r.size(), expected.size());
    for (int row = 0; row < r.size(); ++row)
        for (int c = 0; c < r.columns.size(); ++c)
            EXPECT_EQ(r.data[row][c], expected[row][c]) << row << " " << r.columns[c].toStdString();
}

// The totals of many employees are read, and their earlier rows deleted, in one round trip;
// each must get the row it gets when computed alone, on a second run too, also when an
// employee number stands twice (the later one's row replaces the earlier one's).
TEST(MonthlyComputationStore, EmployeesComputedTogetherGetTheRowOfEachComputedAlone) {
    F f;
    const QStringList cards = addEmployeesComputedTogether(f);
    f.dm().exec("insert into avans (pkno, tarih, miktar, turkod) values ('00035', ?, 70, 2)",
                {F::day(3)});
    ASSERT_EQ(DailyComputation(f.dm()).run(f.march(1, 4)).outcome, RunOutcome::Completed);
    const auto wageRows = [&] {
        return f.dm().select("select * from ucretler order by pkno").data;
    };
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(MonthlyComputation(f.dm()).run(f.march(1, 4)).completed());
    const auto together = wageRows();
    ASSERT_EQ(together.size(), 70);

    f.dm().exec("delete from ucretler");
    for (const QString& card : cards) {
        Selection one = f.march(1, 4);
        one.cardFrom = one.cardTo = card;
        ASSERT_TRUE(MonthlyComputation(f.dm()).run(one).completed());
    }
    EXPECT_EQ(wageRows(), together);
}

TEST(MonthlyComputationStore, GroupWithoutPeriodTimeIsReported) {
    F f;
    f.addPerson("00001", 2);
    const MonthlyResult r = MonthlyComputation(f.dm()).run(f.march(1, 31));
    ASSERT_TRUE(r.completed());
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].startsWith("00001 "));
    EXPECT_TRUE(r.warnings[0].contains("(2)"));
    EXPECT_EQ(f.dm().scalar("select count(*) from ucretler").toInt(), 1);
}

} // namespace
