#include "db/TDmod.h"
#include "support/CliRun.h"
#include "support/PrivateServerScope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CliRun cli(const QStringList& args, const QString& home, const QString& envPassword = QString()) {
    return RunCli(DORVANE_CLI, args, home, envPassword);
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(CliInitTest, CreatesADialectOneDatabaseOnceAndLogsUsersIn) {
    QTemporaryDir dir;
    const QString home = dir.path();
    PrivateServerScope server(home);
    const QString database = dir.filePath("firma.gdb");
    writeFile(dir.filePath("pw"), "Gizli1\n");

    CliRun r = cli({"init-db", "--admin-password-file", dir.filePath("missing")}, home);
    EXPECT_NE(r.code, 0);
    EXPECT_FALSE(QFile::exists(database));

    r = cli({"init-db", "--database", database, "--admin-password-file", dir.filePath("pw")}, home);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    r = cli({"init-db", "--database", database, "--admin-password-file", dir.filePath("pw")}, home);
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("zaten var")) << r.err.toStdString();

    TDmod dm;
    dm.connect(database);
    EXPECT_EQ(dm.scalar("select mon$sql_dialect from mon$database").toInt(), 1);
    EXPECT_EQ(dm.scalar("select trim(rdb$character_set_name) from rdb$database").toString(),
              "WIN1254");
    dm.exec("insert into kullanici (kad, pass, puantaj) "
            "select 'AYSE', pass, 0 from kullanici where kad = 'ADMIN'");
    dm.disconnect();

    const QStringList base{"login", "--database", database};
    r = cli(base + QStringList{"--user", "ADMIN", "--password-file", dir.filePath("pw")}, home);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    r = cli(base + QStringList{"--user", "ADMIN"}, home, "yanlış");
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("Kullanıcı Adı veya Parola yanlış")) << r.err.toStdString();
    r = cli(base + QStringList{"--user", "AYSE", "--right", "PUANTAJ"}, home, "Gizli1");
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("yetkiniz yok")) << r.err.toStdString();
}

// The private server of the installation: started on demand, seen and stopped from the command
// line.
TEST(CliServerTest, StatusStartAndStopTheInstallationsServer) {
    QTemporaryDir dir;
    const QString home = dir.path();
    PrivateServerScope server(home);
    struct Step {
        const char* action;
        int code;
        const char* says;
    };
    const Step steps[] = {{"status", 3, "çalışmıyor"},
                          {"start", 0, "çalışıyor: 127.0.0.1:"},
                          {"status", 0, "çalışıyor"},
                          {"stop", 0, "durduruldu"},
                          {"status", 3, "çalışmıyor"},
                          {"stop", 0, "zaten çalışmıyordu"},
                          {"pause", 1, "status, start, stop, share veya unshare"}};
    for (const Step& s : steps) {
        const CliRun r = cli({"server", s.action}, home);
        EXPECT_EQ(r.code, s.code) << s.action << " " << r.err.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(s.says)))
            << s.action << ": " << (r.out + r.err).toStdString();
    }
    const CliRun help = cli({"server", "--help"}, home);
    EXPECT_TRUE(help.out.contains("status|start|stop")) << help.out.toStdString();
}
