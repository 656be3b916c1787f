// The parts of the unattended collection that need no database: how a collector is run, how
// its per-device lines are read, the schedule's unit texts, and the record and log it leaves.
#include "terminals/Collection.h"
#include "terminals/CollectionRecord.h"
#include "terminals/CollectionSchedule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace terminals;

namespace {

unsigned mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

TEST(CollectionTest, OnlyTheTwoCollectorsRunWithTheirHeadlessSwitch) {
    struct Case {
        QString exePath;
        bool known;
        CollectorKind kind;
        QString program;
        QStringList arguments;
    };
    const Case cases[] = {
        {"/usr/bin/sbx-collector --home /srv/sbx",
         true,
         CollectorKind::Sbx,
         "/usr/bin/sbx-collector",
         {"--home", "/srv/sbx", "--transfer"}},
        {"zk-collector", true, CollectorKind::Zk, "zk-collector", {"--transfer-all"}},
        {"\"/opt/my dir/zk-collector\" --home \"a b\"",
         true,
         CollectorKind::Zk,
         "/opt/my dir/zk-collector",
         {"--home", "a b", "--transfer-all"}},
        {"sbx-collector --transfer --home x",
         true,
         CollectorKind::Sbx,
         "sbx-collector",
         {"--transfer", "--home", "x"}},
        {"  ", false, {}, {}, {}},
        {"notepad veri.txt", false, {}, {}, {}},
        {"sh -c 'sbx-collector; rm -rf ~'", false, {}, {}, {}},
        {"/usr/bin/sbx-collector.sh", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto command = HeadlessCollectorCommand(c.exePath);
        ASSERT_EQ(command.has_value(), c.known) << c.exePath.toStdString();
        if (!command)
            continue;
        EXPECT_EQ(command->kind, c.kind) << c.exePath.toStdString();
        EXPECT_EQ(command->program, c.program) << c.exePath.toStdString();
        EXPECT_EQ(command->arguments, c.arguments) << c.exePath.toStdString();
    }
}

TEST(CollectionTest, SbxDeviceLinesGiveEachDeviceItsOutcome) {
    struct Case {
        QString out, err;
        QList<DeviceRead> reads;
    };
    const Case cases[] = {
        {"Kapı: Aktarım Tamamlandı, 5 kayıt yazıldı\n", "", {{"Kapı", true, 5, ""}}},
        {"A: Aktarım Tamamlandı, 0 kayıt yazıldı\nB: Bağlantı kurulamadı, 0 kayıt yazıldı\n",
         "B: Cihaza ulaşılamadı\n",
         {{"A", true, 0, ""}, {"B", false, 0, "Cihaza ulaşılamadı"}}},
        {"Giriş: 2: Aktarım Tamamlandı, 3 kayıt yazıldı\r\n", "", {{"Giriş: 2", true, 3, ""}}},
        {"Depo: Dosyaya yazılamadı, 0 kayıt yazıldı\n",
         "Dosyaya yazılamadı: disk dolu\n",
         {{"Depo", false, 0, "Dosyaya yazılamadı"}}},
        {"", "En az bir cihaz seçmeniz gerekmektedir\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SbxDeviceReads(c.out, c.err), c.reads) << c.out.toStdString();
}

TEST(CollectionTest, ZkLogLinesAndTheAppendedLinesGiveEachDeviceItsOutcome) {
    const QByteArray appended = "00017 05/03/2024 08:05 01 00 01 sim:gate\r\n"
                                "00017 05/03/2024 17:10 01 00 02 sim:gate\r\n"
                                "00018 05/03/2024 08:30 01 00 01 sim:xgate\r\n";
    struct Case {
        QString out;
        QList<DeviceRead> reads;
    };
    const Case cases[] = {
        {"sim:gate  bağlandı.\nsim:xgate  bağlandı.\n2 cihazdan 3 kayıt aktarıldı; 0 cihaza "
         "bağlanılamadı.\n",
         {{"sim:gate", true, 2, ""}, {"sim:xgate", true, 1, ""}}},
        {">>10.0.0.9  bağlanamadı!!!\nsim:gate  bağlandı.\n",
         {{"10.0.0.9", false, -1, "bağlanamadı!!!"}, {"sim:gate", true, 2, ""}}},
        {"sim:bad  bağlandı.\n>>sim:bad  okunamadı!!! HataKodu=-6\n",
         {{"sim:bad", false, -1, "okunamadı!!! HataKodu=-6"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZkDeviceReads(c.out, appended), c.reads) << c.out.toStdString();
}

TEST(CollectionTest, IntervalsBecomeCalendarsThatDivideTheHourOrTheDay) {
    const std::pair<QStringList, QString> cases[] = {
        {{"every", "15m"}, "*:0/15"},
        {{"every", "1m"}, "*:0/1"},
        {{"every", "30m"}, "*:0/30"},
        {{"hourly"}, "hourly"},
        {{"every", "1h"}, "hourly"},
        {{"every", "60m"}, "hourly"},
        {{"every", "2h"}, "0/2:00"},
        {{"every", "24h"}, "daily"},
        {{"every", "7m"}, ""},
        {{"every", "90m"}, ""},
        {{"every", "5h"}, ""},
        {{"every", "0m"}, ""},
        {{"every", "48h"}, ""},
        {{"every"}, ""},
        {{"daily"}, ""},
        {{"every", "15"}, ""},
        {{"every", "15m", "x"}, ""},
        {{"every", "-15m"}, ""},
    };
    for (const auto& [words, calendar] : cases) {
        QString error;
        const auto got = ScheduleCalendar(words, &error);
        EXPECT_EQ(got.value_or(QString()), calendar) << words.join(' ').toStdString();
        EXPECT_EQ(error.isEmpty(), got.has_value()) << words.join(' ').toStdString();
    }
}

TEST(CollectionTest, PathsAreQuotedSoThatAUnitFileReadsThemBackAsTheyAre) {
    struct Case {
        QString text;
        QString exec, environment; // empty: refused
    };
    const Case cases[] = {
        {"/usr/bin/dorvane-cli", "\"/usr/bin/dorvane-cli\"", "\"/usr/bin/dorvane-cli\""},
        {"/home/a b/x", "\"/home/a b/x\"", "\"/home/a b/x\""},
        {"/h/%n$HOME\"q\\", "\"/h/%%n$$HOME\\\"q\\\\\"", "\"/h/%%n$HOME\\\"q\\\\\""},
        {"/h/a\nExecStart=/bin/sh", "", ""},
        {"/h/a\tb", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedForExec(c.text).value_or(QString()), c.exec) << c.text.toStdString();
        EXPECT_EQ(QuotedForEnvironment(c.text).value_or(QString()), c.environment)
            << c.text.toStdString();
    }
}

TEST(CollectionTest, TheRecordKeepsEveryDeviceAndTheLastRunOwnerOnly) {
    QTemporaryDir home;
    const QDateTime t0(QDate(2026, 3, 5), QTime(8, 0, 0));
    const QDateTime t1 = t0.addSecs(900);
    const DeviceRecord a{"SBX", "Kapı", t0, t0, false, 5, ""};
    const DeviceRecord b{"ZK", "sim:gate", t0, t0, false, 2, ""};
    ASSERT_TRUE(StoreCollectionRecord(home.path(), {t0, t0, false, "ilk"}, {a, b}));
    // The next run read only one device, which failed: the other keeps its record.
    const DeviceRecord bFailed{"ZK", "sim:gate", t1, t0, true, -1, "okunamadı!!!\tHata\nKodu"};
    ASSERT_TRUE(StoreCollectionRecord(home.path(), {t1, t1, true, "ikinci"}, {bFailed}));

    const CollectionRecord r = ReadCollectionRecord(home.path());
    EXPECT_EQ(r.lastRun, (RunRecord{t1, t1, true, "ikinci"}));
    DeviceRecord bStored = bFailed;
    bStored.message = "okunamadı!!! Hata Kodu";
    EXPECT_EQ(r.devices, (QList<DeviceRecord>{a, bStored}));

    const QString folder = CollectionFolder(home.path());
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(folder + "/Durum.txt"), 0600u);
    EXPECT_TRUE(ReadCollectionRecord(home.path() + "/yok").devices.isEmpty());
}

TEST(CollectionTest, AFailedReadKeepsTheLastGoodReadAndADayWithoutOneIsOverdue) {
    const QDateTime now(QDate(2026, 3, 5), QTime(12, 0, 0));
    CollectionRun run;
    run.ended = now;
    TypeCollection t;
    t.type = "SBX";
    t.devices = {{"A", true, 3, ""}, {"B", false, -1, "Bağlantı kurulamadı"}, {"C", false, -1, ""}};
    run.types << t;
    CollectionRecord before;
    before.devices << DeviceRecord{"SBX", "B", now.addDays(-2), now.addDays(-2), false, 1, ""};
    const QList<DeviceRecord> got = DeviceRecords(run, before);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], (DeviceRecord{"SBX", "A", now, now, false, 3, ""}));
    EXPECT_EQ(got[1],
              (DeviceRecord{"SBX", "B", now, now.addDays(-2), true, -1, "Bağlantı kurulamadı"}));
    EXPECT_FALSE(got[2].lastRead.isValid());

    const std::pair<QDateTime, bool> overdue[] = {{now, false},
                                                  {now.addSecs(-kOverdueSeconds), false},
                                                  {now.addSecs(-kOverdueSeconds - 1), true},
                                                  {QDateTime(), true}};
    for (const auto& [lastRead, want] : overdue)
        EXPECT_EQ(IsOverdue(DeviceRecord{"T", "D", now, lastRead, false, 0, ""}, now), want)
            << lastRead.toString().toStdString();
}

TEST(CollectionTest, TheLogIsOwnerOnlyAndKeptForABoundedTime) {
    QTemporaryDir home;
    const QDateTime now(QDate(2026, 3, 31), QTime(9, 0, 0));
    const QDate kept = now.date().addDays(-kLogDays), gone = kept.addDays(-1);
    for (const QDate& day : {kept, gone})
        ASSERT_TRUE(AppendCollectionLog(home.path(), QDateTime(day, QTime(9, 0)), {"eski"}));
    ASSERT_TRUE(AppendCollectionLog(home.path(), now, {"SBX: 1 cihaz okundu", "Toplama: ..."}));
    ASSERT_TRUE(AppendCollectionLog(home.path(), now.addSecs(900), {"ikinci"}));

    EXPECT_TRUE(QFileInfo::exists(CollectionLogFile(home.path(), kept)));
    EXPECT_FALSE(QFileInfo::exists(CollectionLogFile(home.path(), gone)));
    QFile today(CollectionLogFile(home.path(), now.date()));
    ASSERT_TRUE(today.open(QIODevice::ReadOnly));
    EXPECT_EQ(today.readAll(), "*** 31.03.2026 09:00:00\nSBX: 1 cihaz okundu\nToplama: ...\n"
                               "*** 31.03.2026 09:15:00\nikinci\n");
    EXPECT_EQ(mode(today.fileName()), 0600u);
}
