/*
 * Runs the command-line program against the test database while the fixture keeps it open, then
 * checks exit codes, messages and the rows or files each command leaves. CliData adds two persons
 * with MAAS 1000 and passes every command the database path and the ADMIN user, so each test adds
 * only the command's own options. Refused input must exit with code 1 and change nothing.
 */
#include "personnel/PersonnelFixture.h"

#include "common/IniFile.h"
#include "core/AppPaths.h"
#include "support/CliRun.h"
#include "support/PrivateServerScope.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct CliData {
    // The command line opens the database while the test holds it: both through the server.
    SharedTestDatabases shared;
    PersonnelFixture f;
    QString home = ProgramFolder();

    CliData() {
        f.addPerson("00001", "Ali", "Can");
        f.addPerson("00002", "Veli", "Can");
        f.dm().exec("update KIMLIK set MAAS = 1000");
    }
    CliRun run(const QString& command, const QStringList& args) {
        // The command comes first, then the shared database and user options, then the test's own
        // arguments.
        return RunCli(DORVANE_CLI,
                      QStringList{command, "--database", ProgramPath("Data/Database.gdb"), "--user",
                                  "ADMIN"} +
                          args,
                      home);
    }
    double salary(const char* card) {
        return f.dm().scalar("select MAAS from KIMLIK where PKNO = ?", {card}).toDouble();
    }
};

} // namespace

TEST(PayCommands, RaiseNeedsAConditionOrAllAndRefusesBadInput) {
    CliData d;
    struct Case {
        QStringList args;
        int code;
        const char* message;
    };
    // A raise needs --all or at least one condition, and each refusal names the option at fault in
    // its error text.
    const Case cases[] = {
        {{"--rate", "010"}, 1, "--all"},
        {{"--rate", "010", "--group", "Yok"}, 1, "Bulunamadı: --group Yok"},
        {{"--rate", "1000", "--all"}, 1, "--rate"},
        {{"--rate", "010", "--hired-before", "31.02.2020"}, 1, "--hired-before"},
        {{"--rate", "010", "--card-from", "12a"}, 1, "--card-from"},
    };
    for (const Case& c : cases) {
        const CliRun r = d.run("raise", c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // None of the refused runs may change a salary.
    EXPECT_EQ(d.salary("00001"), 1000);

    // The rate is given as three digits, so 010 is 10 percent: 1000 becomes 1100 for card 00002
    // only, and the message repeats the rate text as given.
    CliRun r = d.run("raise", {"--rate", "010", "--card-from", "00002"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(),
              "Personel maaş zamları başarıyla tamamlandı: 1 personel, oran %010.");
    EXPECT_EQ(d.salary("00001"), 1000);
    EXPECT_EQ(d.salary("00002"), 1100);
    // A two-digit "10" is accepted as well, and --all with a group raises 00001 to 1100.
    r = d.run("raise", {"--rate", "10", "--all", "--group", "Merkez"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(d.salary("00001"), 1100);
}

TEST(PayCommands, CarryOverAndServiceLength) {
    CliData d;
    const QDate march(2030, 3, 1), april(2030, 4, 1);
    d.f.addWageRow("00001", march, QDate(2030, 3, 31), {{"NCUCRET", 500.0}, {"FMUCRET", 80.0}});
    d.f.addWageRow("00001", april, QDate(2030, 4, 30), {});
    const QStringList periods{"--source-from", "01.03.2030", "--source-to", "31.03.2030",
                              "--target-from", "01.04.2030", "--target-to", "30.04.2030"};
    CliRun r = d.run("carry-over", periods + QStringList{"--field", "some"});
    EXPECT_EQ(r.code, 1);
    // Nothing was paid in March, so the total remainder is NCUCRET 500 plus FMUCRET 80 = 580,
    // written to DEVIR of the April row.
    r = d.run("carry-over", periods + QStringList{"--field", "total"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("1 personel listelendi, 1 ücret satırına devredildi"))
        << r.out.toStdString();
    EXPECT_EQ(d.f.dm().scalar("select DEVIR from UCRETLER where BASTAR = ?", {april}).toDouble(),
              580);

    r = d.run("service-length", {"--date", "30.02.2021"});
    EXPECT_EQ(r.code, 1);
    // Removed first, so the file read below is the one this run wrote.
    QFile::remove(ProgramPath("Temp/Kıdem.txt"));
    r = d.run("service-length", {"--date", "06.01.2021"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile file(ProgramPath("Temp/Kıdem.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Same line form as ServiceLengthLine: the card, six blanks, then the name.
    EXPECT_TRUE(file.readAll().contains("00002      Veli Can"));
}

TEST(PayCommands, TransferTakesTheItemsFromTheSettingsFile) {
    CliData d;
    d.f.addWageRow("00001", QDate(2030, 3, 1), QDate(2030, 3, 31),
                   {{"NCGUN", 26.0}, {"DEVS", "08:00"}});
    QDir().mkpath(ProgramPath("Transfer"));
    ASSERT_TRUE(IniFile::write(ProgramPath("Transfer/LogoWin.ini"), "Screen", "BSaat1", "X"));
    ASSERT_TRUE(IniFile::write(ProgramPath("Transfer/LogoWin.ini"), "Screen", "BKod1", "DV"));
    const QStringList range{"--from", "01.03.2030", "--to", "31.03.2030"};
    const QString blocked = ProgramPath("missing/Bordro.ltx");
    // A path in a folder that does not exist fails with code 1 and leaves no file.
    CliRun r = d.run("transfer", range + QStringList{"--file", blocked});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(blocked));
    // An unknown duty is refused before any file is created.
    r = d.run("transfer", range + QStringList{"--file", ProgramPath("x.ltx"), "--duty", "Yok"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(ProgramPath("x.ltx")));

    r = d.run("transfer", range + QStringList{"--file", ProgramPath("x.ltx")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(),
              "Logo transfer dosyası yazıldı: 1 personel, " + ProgramPath("x.ltx"));
    QFile file(ProgramPath("x.ltx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Three header lines, the person line, one item line and the empty end after the last CRLF.
    ASSERT_EQ(lines.size(), 6);
    // The DEVS time 08:00 lands as 8 in the hours column at 32, and the code DV from BKod1 lands
    // at 74, the positions of the default 80-column item line.
    EXPECT_EQ(lines[4].mid(32, 6), "8     ");
    EXPECT_EQ(lines[4].mid(74, 2), "DV");
}
