#include "SimHome.h"

#include "sbx-collector/Transfer.h"

#include "../support/RunDays.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace sbx;

namespace {

struct Outcome {
    TransferResult result;
    QStringList lines;   // the transaction file
    QStringList backup;  // today's backup file
    QList<int> progress; // TransferDurumu of the first device, each value once in a row
};

Outcome transfer(SimHome& home, const TransferOptions& options = {}) {
    TDataModul dm(home.folder());
    QString error;
    EXPECT_TRUE(dm.startUp(&error)) << error.toStdString();
    TerminalControl control(dm.programFolder());
    Transfer t(dm, control);
    Outcome out;
    t.refresh = [&] {
        const int v = dm.CihazTable.intValue(0, "TransferDurumu");
        if (out.progress.isEmpty() || out.progress.last() != v)
            out.progress << v;
    };
    out.result = t.run(options);
    out.lines = home.readLines("Hareketler.txt");
    out.backup = home.readLines(BackupFileName(options.today));
    return out;
}

QDate day(const char* text) {
    return QDate::fromString(text, "dd.MM.yyyy");
}

struct LineCase {
    const char* name;
    int gcTip;
    QStringList records;
    bool backup;
    const char* from;
    const char* to;
    QStringList expected;
};

const QString kDay = "2024-03-05 ";

} // namespace

TEST(TransferTest, WritesTheLinesOfTheRecordsItKeeps) {
    const LineCase cases[] = {
        {"example line",
         0,
         {Record(1234, 1, kDay + "08:05:13")},
         false,
         "",
         "",
         {"007,001234,1,2024/03/05,08:05:00,1"}},
        {"code 5 in the second byte is an exit",
         0,
         {Record(1234, 1281, kDay + "08:05:00")},
         false,
         "",
         "",
         {"007,001234,0,2024/03/05,08:05:00,1"}},
        {"code 7 is an exit, other codes entries",
         0,
         {Record(1, 7 * 256 + 3, kDay + "09:00:00"), Record(1, 6 * 256 + 3, kDay + "09:01:00")},
         false,
         "",
         "",
         {"007,000001,0,2024/03/05,09:00:00,3", "007,000001,1,2024/03/05,09:01:00,3"}},
        {"GCTip 2 writes exits with the whole verify value",
         2,
         {Record(1234, 1281, kDay + "08:05:00")},
         false,
         "",
         "",
         {"007,001234,0,2024/03/05,08:05:00,1281"}},
        {"GCTip 1 writes entries with the whole verify value",
         1,
         {Record(1234, 1281, kDay + "08:05:00")},
         false,
         "",
         "",
         {"007,001234,1,2024/03/05,08:05:00,1281"}},
        {"hour 24 kept, minute 60 and second 60 dropped",
         0,
         {Record(5, 1, kDay + "24:10:00"), Record(5, 1, kDay + "10:60:00"),
          Record(5, 1, kDay + "10:10:60")},
         false,
         "",
         "",
         {"007,000005,1,2024/03/05,24:10:00,1"}},
        {"years outside 1951 to 2099 dropped",
         0,
         {Record(5, 1, "1950-12-31 10:00:00"), Record(5, 1, "1951-01-01 10:00:00"),
          Record(5, 1, "2100-01-01 10:00:00")},
         false,
         "",
         "",
         {"007,000005,1,1951/01/01,10:00:00,1"}},
        {"without a date window 30 February passes",
         0,
         {Record(5, 1, "2024-02-30 10:00:00")},
         true,
         "",
         "",
         {"007,000005,1,2024/02/30,10:00:00,1"}},
        {"inside a date window 30 February is dropped and the transfer goes on",
         0,
         {Record(5, 1, "2024-02-30 10:00:00"), Record(5, 1, "2024-03-02 10:00:00")},
         true,
         "01.01.2024",
         "31.12.2024",
         {"007,000005,1,2024/03/02,10:00:00,1"}},
        {"Tarihinden only runs to 25 August 2091",
         0,
         {Record(5, 1, "2024-02-29 10:00:00"), Record(5, 1, "2024-03-01 00:00:00"),
          Record(5, 1, "2091-08-25 10:00:00"), Record(5, 1, "2091-08-26 10:00:00")},
         true,
         "01.03.2024",
         "",
         {"007,000005,1,2024/03/01,00:00:00,1", "007,000005,1,2091/08/25,10:00:00,1"}},
        {"Tarihine only starts from the first valid day",
         0,
         {Record(5, 1, "1960-01-01 10:00:00"), Record(5, 1, "2024-03-02 10:00:00")},
         true,
         "",
         "01.03.2024",
         {"007,000005,1,1960/01/01,10:00:00,1"}},
        {"numbers longer than their width are written whole",
         0,
         {Record(1234567, 1, kDay + "08:05:00")},
         false,
         "",
         "",
         {"007,1234567,1,2024/03/05,08:05:00,1"}},
    };
    for (const LineCase& c : cases) {
        SimHome home;
        home.addDevice("dev", c.records);
        home.writeDeviceList({DeviceRow(7, "Kapi", "sim:dev", c.gcTip)});
        TransferOptions o;
        o.backup = c.backup;
        o.from = day(c.from);
        o.to = day(c.to);
        const Outcome out = transfer(home, o);
        EXPECT_EQ(out.lines, c.expected) << c.name;
        EXPECT_EQ(out.backup, c.expected) << c.name;
        ASSERT_EQ(out.result.devices.size(), 1) << c.name;
        EXPECT_EQ(out.result.devices[0].status, kStatusDone) << c.name;
    }
}

TEST(TransferTest, ADefaultLineIs34CharactersAndALongerEntryCodeShiftsTheDate) {
    SimHome home;
    home.addDevice("dev", {Record(1234, 1, kDay + "08:05:00")});
    home.writeDeviceList({DeviceRow(7, "Kapi", "sim:dev")});
    const Outcome plain = transfer(home);
    ASSERT_EQ(plain.lines.size(), 1);
    EXPECT_EQ(plain.lines[0].size(), 34);
    EXPECT_EQ(plain.lines[0].mid(13, 10), "2024/03/05");

    SimHome coded;
    coded.addDevice("dev", {Record(1234, 1, kDay + "08:05:00")});
    coded.writeDeviceList({DeviceRow(7, "Kapi", "sim:dev")});
    coded.writeFile("Ayarlar.ini", "[Ayarlar]\r\nGirisSTR=GIR\r\n");
    const Outcome out = transfer(coded);
    ASSERT_EQ(out.lines.size(), 1);
    EXPECT_EQ(out.lines[0], "007,001234,GIR,2024/03/05,08:05:00,1");
    EXPECT_EQ(out.lines[0].size(), 36);
    EXPECT_EQ(out.lines[0].mid(15, 10), "2024/03/05");
}

TEST(TransferTest, ProgressFollowsTheAnnouncedCountAndEndsAt100) {
    struct Case {
        const char* announced;
        QList<int> progress;
    } cases[] = {
        {"0", {0, 100, 200, 300, 100}}, // announcing 0 counts as 1
        {"8", {0, 12, 25, 38, 100}},    // halves to the even neighbour
        {nullptr, {0, 33, 67, 100}},    // no announcement: the records to deliver
    };
    for (const Case& c : cases) {
        SimHome home;
        home.addDevice("dev", {Record(1, 1, kDay + "08:00:00"), Record(1, 1, kDay + "09:00:00"),
                               Record(1, 1, kDay + "10:00:00")});
        if (c.announced)
            home.writeFile("dev/announce.txt", c.announced);
        home.writeDeviceList({DeviceRow(7, "Kapi", "sim:dev")});
        EXPECT_EQ(transfer(home).progress, c.progress) << (c.announced ? c.announced : "none");
    }
}

TEST(TransferTest, ProgressPercentRoundsHalvesToEven) {
    const struct {
        int written, expected, percent;
    } cases[] = {{1, 8, 12}, {3, 8, 38}, {1, 2, 50}, {1, 200, 0}, {3, 200, 2}, {3, 1, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPercent(c.written, c.expected), c.percent)
            << c.written << "/" << c.expected;
}

TEST(TransferTest, TwoTransfersTheSameDayAppendToBothFiles) {
    SimHome home;
    home.addDevice("dev", {Record(1, 1, kDay + "08:00:00"), Record(2, 1, kDay + "08:01:00")});
    home.writeDeviceList({DeviceRow(7, "Kapi", "sim:dev")});
    home.writeFile("Hareketler.txt", "earlier line without an end");
    const Outcome first = transfer(home);
    EXPECT_EQ(first.lines,
              QStringList({"earlier line without an end", "007,000001,1,2024/03/05,08:00:00,1",
                           "007,000002,1,2024/03/05,08:01:00,1"}));

    // A normal transfer delivers only what the device has not delivered before.
    QByteArray records = home.readFile("dev/records.txt");
    home.writeFile("dev/records.txt", records + Record(3, 1, kDay + "08:02:00").toUtf8() + "\n");
    const Outcome second = transfer(home);
    const QStringList all = {"007,000001,1,2024/03/05,08:00:00,1",
                             "007,000002,1,2024/03/05,08:01:00,1",
                             "007,000003,1,2024/03/05,08:02:00,1"};
    EXPECT_EQ(second.lines, QStringList{"earlier line without an end"} + all);
    EXPECT_EQ(second.backup, all);

    // A backup transfer reads every record again.
    TransferOptions backup;
    backup.backup = true;
    const Outcome third = transfer(home, backup);
    EXPECT_EQ(third.backup, all + all);
}

TEST(TransferTest, EachDeviceGetsItsStatusAndUnreachableOnesDoNotStopTheOthers) {
    SimHome home;
    home.addDevice("a", {Record(1, 1, kDay + "08:00:00")});
    home.addDevice("locked", {Record(2, 1, kDay + "08:00:00")});
    home.writeFile("locked/password.txt", "4321");
    home.addDevice("b", {Record(3, 1, kDay + "08:00:00")});
    home.writeDeviceList({DeviceRow(1, "A", "sim:a"), DeviceRow(2, "Ag", "192.168.1.20"),
                          DeviceRow(3, "Kilitli", "sim:locked", 0, "1234"),
                          DeviceRow(4, "Secilmemis", "sim:a", 0, "", 0),
                          DeviceRow(5, "B", "sim:b")});
    const Outcome out = transfer(home);
    QStringList statuses;
    for (const DeviceOutcome& d : out.result.devices)
        statuses << d.name + ": " + d.status;
    EXPECT_EQ(statuses, QStringList({"A: Aktarım Tamamlandı", "Ag: Bağlantı kurulamadı",
                                     "Kilitli: Bağlantı kurulamadı", "B: Aktarım Tamamlandı"}));
    EXPECT_EQ(out.lines, QStringList({"001,000001,1,2024/03/05,08:00:00,1",
                                      "005,000003,1,2024/03/05,08:00:00,1"}));
}

TEST(TransferTest, NoSelectedDeviceStillLeavesBothFilesInPlace) {
    SimHome home;
    home.writeDeviceList({DeviceRow(1, "A", "sim:a", 0, "", 0)});
    const RunDays run;
    const Outcome out = transfer(home);
    EXPECT_TRUE(out.result.noDeviceSelected);
    EXPECT_TRUE(QFile::exists(home.path("Hareketler.txt")));
    EXPECT_TRUE(
        QFile::exists(run.existing([&](const QDate& d) { return home.path(BackupFileName(d)); })));
}

// The device marks records delivered only once their lines are in the transaction file: a
// file that cannot be written leaves them for the next transfer, which delivers every record
// once the file can be written again.
TEST(TransferTest, AFileThatCannotBeWrittenIsNotReportedAsDone) {
    const QString lineA = "001,000001,1,2024/03/05,08:00:00,1";
    const QString lineB = "002,000002,1,2024/03/05,08:00:00,1";
    struct Case {
        const char* name;
        bool backupBlocked; // else the transaction file is
        QStringList firstLines;
        int written;
        QString error;
        bool aDelivered;
    } cases[] = {
        {"transaction file", false, {}, 0, "1 kayıt cihazda aktarılmamış olarak bırakıldı", false},
        {"backup file", true, {lineA}, 1, "Backup/2024-03-05.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimHome home;
        home.addDevice("a", {Record(1, 1, kDay + "08:00:00")});
        home.addDevice("b", {Record(2, 1, kDay + "08:00:00")});
        home.writeDeviceList({DeviceRow(1, "A", "sim:a"), DeviceRow(2, "B", "sim:b")});
        const QString blocked = c.backupBlocked ? "Backup/2024-03-05.txt" : "taken";
        QDir(home.folder()).mkpath(blocked);
        home.writeFile("Ayarlar.ini", "[Ayarlar]\r\nKayitDosyasi=" +
                                          home.path(c.backupBlocked ? "T.txt" : "taken").toUtf8() +
                                          "\r\n");
        TransferOptions o;
        o.today = QDate(2024, 3, 5);
        const Outcome out = transfer(home, o);
        EXPECT_TRUE(out.result.fileError.contains(c.error)) << out.result.fileError.toStdString();
        ASSERT_EQ(out.result.devices.size(), 1);
        EXPECT_EQ(out.result.devices[0].status, kStatusFileFailed);
        EXPECT_EQ(out.result.devices[0].written, c.written);
        EXPECT_EQ(home.readFile("a/records.txt").contains("\t1\n"), c.aDelivered);
        // The second device was not read, so its records are still waiting on it.
        EXPECT_FALSE(home.readFile("b/records.txt").contains("\t1\n"));
        if (c.backupBlocked) {
            EXPECT_EQ(home.readLines("T.txt"), c.firstLines);
        }

        QDir(home.path(blocked)).removeRecursively();
        home.writeFile("Ayarlar.ini",
                       "[Ayarlar]\r\nKayitDosyasi=" + home.path("T.txt").toUtf8() + "\r\n");
        const Outcome retry = transfer(home, o);
        EXPECT_TRUE(retry.result.fileError.isEmpty()) << retry.result.fileError.toStdString();
        EXPECT_EQ(home.readLines("T.txt"), QStringList({lineA, lineB}));
    }
}

TEST(TransferTest, AMissingBackupFolderIsCreated) {
    SimHome home;
    home.addDevice("a", {Record(1, 1, kDay + "08:00:00")});
    home.writeDeviceList({DeviceRow(1, "A", "sim:a")});
    ASSERT_FALSE(QDir(home.path("Backup")).exists());
    TransferOptions o;
    o.today = QDate(2024, 3, 5);
    const Outcome out = transfer(home, o);
    EXPECT_TRUE(out.result.fileError.isEmpty());
    EXPECT_EQ(home.readLines("Backup/2024-03-05.txt"),
              QStringList{"001,000001,1,2024/03/05,08:00:00,1"});
}
