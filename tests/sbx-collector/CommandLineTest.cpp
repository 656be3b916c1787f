#include "SimHome.h"

#include "../support/FileSizeLimit.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct CollectorRun {
    int code = -1;
    QString out;
    QString err;
};

// fileSizeLimit > 0: the files the collector writes cannot grow beyond it, as on a full disk.
CollectorRun collector(const QStringList& args, rlim_t fileSizeLimit = 0) {
    QProcess p;
    if (fileSizeLimit > 0)
        LimitFileSize(p, fileSizeLimit);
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

// A full disk: nothing is written, the run says so and fails, and the records stay undelivered
// on the device; the next transfer, with room again, writes every one of them.
TEST(CommandLineTest, AFullDiskLeavesEveryRecordForTheNextTransfer) {
    SimHome home;
    QStringList records;
    for (int i = 0; i < 200; ++i)
        records << Record(1000 + i, 1,
                          QStringLiteral("2024-03-05 %1:%2:00")
                              .arg(8 + i / 60, 2, 10, QChar('0'))
                              .arg(i % 60, 2, 10, QChar('0')));
    home.addDevice("dev", records);
    home.writeDeviceList({DeviceRow(1, "A", "sim:dev")});
    const QByteArray earlier = QByteArray(6000, 'x') + "\r\n";
    home.writeFile("Hareketler.txt", earlier);
    const QByteArray device = home.readFile("dev/records.txt");
    ASSERT_LT(device.size(), 8192) << "the device's own file must fit under the limit";

    const CollectorRun full = collector({"--transfer", "--home", home.folder()}, 8192);
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.out, QStringLiteral("A: Dosyaya yazılamadı, 0 kayıt yazıldı\n"));
    EXPECT_TRUE(full.err.contains("200 kayıt cihazda aktarılmamış olarak bırakıldı"))
        << full.err.toStdString();
    EXPECT_EQ(home.readFile("Hareketler.txt"), earlier);
    EXPECT_EQ(home.readFile("dev/records.txt"), device);

    const CollectorRun retry = collector({"--transfer", "--home", home.folder()});
    EXPECT_EQ(retry.code, 0) << retry.err.toStdString();
    EXPECT_EQ(retry.out, QStringLiteral("A: Aktarım Tamamlandı, 200 kayıt yazıldı\n"));
    const QStringList lines = home.readLines("Hareketler.txt");
    ASSERT_EQ(lines.size(), 201);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(lines[i + 1].mid(4, 6), QStringLiteral("00%1").arg(1000 + i)) << i;
}
