#include "core/Session.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "support/RunDays.h"
#include "support/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

void addUser(TDmod& dm, const QString& name, const QString& rightsColumn, const QVariant& value) {
    dm.exec("insert into kullanici (kad, pass) values (?, 'x')", {name});
    dm.exec(QString("update kullanici set %1 = ? where kad = ?").arg(rightsColumn), {value, name});
}

} // namespace

TEST(SessionTest, OnlyMinusOneGrantsARightAndAdminHasAll) {
    TestDatabase t;
    addUser(t.dm(), "AYSE", "PUANTAJ", -1);
    addUser(t.dm(), "MEHMET", "PUANTAJ", 0);
    addUser(t.dm(), "ALI", "PUANTAJ", QVariant());

    Session s(t.dm());
    struct Case {
        const char* user;
        const char* right;
        bool granted;
    } cases[] = {{"AYSE", "PUANTAJ", true},         {"AYSE", "puantaj", true},
                 {"AYSE", "RAPOR", false},          {"MEHMET", "PUANTAJ", false},
                 {"ALI", "PUANTAJ", false},         {"ADMIN", "TABLO", true},
                 {"AYSE", "PUANTAJ=-1 or 1", false}};
    for (const Case& c : cases) {
        s.setUser(c.user);
        EXPECT_EQ(s.hasRight(c.right), c.granted) << c.user << " " << c.right;
    }
}

TEST(SessionTest, LoginChecksTheHashedPassword) {
    TestDatabase t;
    QString name;
    EXPECT_TRUE(CheckLogin(t.dm(), "ADMIN", TestDatabase::kAdminPassword, &name));
    EXPECT_EQ(name, "ADMIN");
    EXPECT_FALSE(CheckLogin(t.dm(), "ADMIN", "yanlis", nullptr));
    EXPECT_FALSE(CheckLogin(t.dm(), "admin", TestDatabase::kAdminPassword, nullptr));
    EXPECT_FALSE(CheckLogin(t.dm(), "\" or \"\"=\"", "x", nullptr));
    const QString stored =
        t.dm().scalar("select pass from kullanici where kad = 'ADMIN'").toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
}

TEST(SessionTest, RunMarkerAndLastUserSurviveARestart) {
    TestDatabase t; // program folder is the test's temporary folder
    EXPECT_FALSE(PreviousRunEndedAbnormally());
    WriteRunMarker(true);
    EXPECT_TRUE(PreviousRunEndedAbnormally());
    WriteRunMarker(false);
    EXPECT_FALSE(PreviousRunEndedAbnormally());

    const TextCipher c = TextCipher::generate();
    EXPECT_TRUE(ReadLastUser(c).isEmpty());
    WriteLastUser(c, "Gülşen");
    EXPECT_EQ(ReadLastUser(c), "Gülşen");
    WriteLastUser(c, "MUHASEBE");
    EXPECT_EQ(ReadLastUser(c), "MUHASEBE");
    QFile f(ProgramPath("Temp/User.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("MUHASEBE"));
}

TEST(SessionTest, ActivityIsAppendedToTheUsersLog) {
    TestDatabase t;
    Session s(t.dm());
    s.setUser("ADMIN");
    const RunDays run;
    s.log(ActivityKind::ProgramEntryExit, "Programa Girdi...");
    s.log(ActivityKind::TimesheetRuns, QString(170, 'x'));
    const QList<ActivityRecord> records = ReadActivityLog(ActivityLogPath("ADMIN"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].kind, 1);
    EXPECT_EQ(records[0].message, "Programa Girdi...");
    EXPECT_EQ(records[0].date, run.expected([](const QDate& d) { return d; }, records[0].date));
    EXPECT_EQ(records[1].message.size(), 150);
    EXPECT_EQ(QFile(ActivityLogPath("ADMIN")).size(), 2 * 192);
    // The log names persons and card numbers: the owner's alone, whatever the umask says.
    EXPECT_EQ(QFile(ActivityLogPath("ADMIN")).permissions() & 0x0077, QFileDevice::Permissions());
}

TEST(SettingsTest, CarriedOverSettingsKeepTheirBytesAndSecretsStayPrivate) {
    TestDatabase t; // program folder is the test's temporary folder
    const QString path = ProgramPath("Data/Settings.ini");
    // Windows paths, a comment, ';' in a value and a Windows-1254 letter (0xFD = ı).
    const QByteArray carriedOver = "[Database]\r\n"
                                   "Path=Data\\Database.gdb\r\n"
                                   "Folder=C:\\Dorvane\\Data\\Database.gdb\r\n"
                                   "; eski sunucu\r\n"
                                   "Server=SUNUCU;2\r\n"
                                   "[Transfer]\r\n"
                                   "LoadedDate=1 Mart 2026 Pazar\r\n"
                                   "[Tools]\r\n"
                                   "Editor=\"C:\\Program Files\\Not Defteri\\yaz\xFD.exe\"\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(carriedOver);
    }
    Settings settings(path);
    EXPECT_EQ(settings.databasePath(), ProgramPath("Data/Database.gdb"));
    EXPECT_EQ(settings.server(), "SUNUCU;2");
    EXPECT_EQ(settings.value("Tools/Editor").toString(),
              QString::fromUtf8("\"C:\\Program Files\\Not Defteri\\yazı.exe\""));

    settings.setValue("Transfer/LoadedDate", QString::fromUtf8("13 Aralık 2026 Pazar"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray expected = carriedOver;
    expected.replace("1 Mart 2026 Pazar", "13 Aral\xFDk 2026 Pazar");
    EXPECT_EQ(f.readAll().toStdString(), expected.toStdString());
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    settings.setAutoBackup(false);
    EXPECT_FALSE(Settings(path).autoBackup());
    EXPECT_FALSE(settings.gatrovaLaunchToken().isEmpty());
    EXPECT_EQ(settings.gatrovaLaunchToken(), Settings(path).gatrovaLaunchToken());
}
