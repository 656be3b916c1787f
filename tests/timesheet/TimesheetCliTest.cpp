#include "TimesheetFixture.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>

namespace {

CliRun cli(const QString& home, const QStringList& args) {
    return RunCli(DORVANE_CLI, args, home);
}

TEST(TimesheetCli, DailyAndMonthlyPrintTheirSummaries) {
    SharedTestDatabases shared;
    TimesheetFixture f;
    f.addPerson("00001", 1);
    f.addPerson("00002", 1);
    f.addPair("00001", TimesheetFixture::day(2), "08:00", TimesheetFixture::day(2), "17:00");
    const QString home = f.home();
    const QStringList common{"--database", f.databasePath(), "--user",     "ADMIN",   "--from",
                             "01.03.2030", "--to",           "03.03.2030", "--group", "Merkez"};

    const CliRun daily =
        cli(home, QStringList{"daily"} + common + QStringList{"--card-to", "00001"});
    ASSERT_EQ(daily.code, 0) << daily.err.toStdString();
    EXPECT_EQ(daily.out.trimmed(), "Günlük puantaj: 1 personel, 3 gün satırı, 01.03.2030 - "
                                   "03.03.2030.");
    EXPECT_EQ(f.timesheetDays("00001").size(), 3);
    EXPECT_TRUE(f.timesheetDays("00002").isEmpty());

    const CliRun monthly = cli(home, QStringList{"monthly"} + common);
    ASSERT_EQ(monthly.code, 0) << monthly.err.toStdString();
    EXPECT_EQ(monthly.out.trimmed(), "Aylık puantaj: 2 personel, dönem 01.03.2030 - 03.03.2030.");

    const CliRun unknown = cli(home, QStringList{"daily"} + common + QStringList{"--duty", "Yok"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains("--duty Yok"));
    const CliRun reversed = cli(home, {"monthly", "--database", f.databasePath(), "--user", "ADMIN",
                                       "--from", "03.03.2030", "--to", "01.03.2030"});
    EXPECT_EQ(reversed.code, 1);
    EXPECT_TRUE(reversed.err.contains("Bitiş tarihi başlangıç tarihinden büyük olamaz"));
}

} // namespace
