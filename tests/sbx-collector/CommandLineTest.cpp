#include "SimHome.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct CollectorRun {
    int code = -1;
    QString out;
    QString err;
};

CollectorRun collector(const QStringList& args) {
    QProcess p;
    p.start(SBX_COLLECTOR, args);
    const bool finished = p.waitForFinished(60000);
    if (!finished)
        p.kill();
    p.waitForFinished();
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CommandLineTest, TransferReportsEachDeviceAndFailsWhenOneIsNotReached) {
    struct Case {
        const char* name;
        QStringList devices;
        QStringList extraArgs;
        int code;
        QString out;
        QString errContains;
        int lines;
    };
    const QString reached = QStringLiteral("A: Aktarım Tamamlandı, 2 kayıt yazıldı\n");
    const Case cases[] = {
        {"every device reached", {DeviceRow(1, "A", "sim:dev")}, {}, 0, reached, "", 2},
        {"one device not reached",
         {DeviceRow(1, "A", "sim:dev"), DeviceRow(2, "Ag", "10.1.1.1")},
         {},
         1,
         reached + QStringLiteral("Ag: Bağlantı kurulamadı, 0 kayıt yazıldı\n"),
         QStringLiteral("Ag: Bağlantı kurulamadı"),
         2},
        {"wrong password",
         {DeviceRow(1, "A", "sim:dev", 0, "99")},
         {},
         1,
         QStringLiteral("A: Bağlantı kurulamadı, 0 kayıt yazıldı\n"),
         QStringLiteral("A: Cihaz parolası uyuşmuyor."),
         0},
        {"nothing selected",
         {DeviceRow(1, "A", "sim:dev", 0, "", 0)},
         {},
         1,
         "",
         "En az bir cihaz",
         0},
        {"backup range",
         {DeviceRow(1, "A", "sim:dev")},
         {"--backup-from", "06.03.2024"},
         0,
         QStringLiteral("A: Aktarım Tamamlandı, 1 kayıt yazıldı\n"),
         "",
         1},
        {"wrong date",
         {DeviceRow(1, "A", "sim:dev")},
         {"--backup-to", "31.02.2024"},
         2,
         "",
         "geçersiz tarih",
         0},
    };
    for (const Case& c : cases) {
        SimHome home;
        home.addDevice("dev",
                       {Record(1, 1, "2024-03-05 08:00:00"), Record(1, 1, "2024-03-06 08:00:00")});
        home.writeFile("dev/password.txt", "0");
        home.writeDeviceList(c.devices);
        const CollectorRun r =
            collector(QStringList{"--transfer", "--home", home.folder()} + c.extraArgs);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_TRUE(r.err.contains(c.errContains)) << c.name << " " << r.err.toStdString();
        EXPECT_EQ(home.readLines("Hareketler.txt").size(), c.lines) << c.name;
    }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    const CollectorRun r = collector({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--transfer", "--home", "--backup-from", "--backup-to", "--help"})
        EXPECT_TRUE(r.out.contains(option)) << option;
}
