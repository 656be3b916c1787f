#include "ImportFixture.h"
#include "SimFolder.h"

#include "support/CliRun.h"
#include "support/FileSizeLimit.h"
#include "support/PrivateServerScope.h"
#include "terminals/TerminalTypes.h"
#include "zk-collector/TerminalStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace terminals;

namespace {

zk::TerminalRow simDevice(const QString& name, const QString& type) {
    return {0, name, "1", "ethernet", "1", "9600", "sim:" + name, "4370", "0", type};
}

} // namespace

// Two simulated terminals pulled by the headless collector, their file imported by the main
// program's command line: the records become entry/exit pairs and the terminals are emptied.
TEST(CollectorImportTest, TransferAllThenImportGivesThePairs) {
    // The command line imports while the test holds the database: both through the server.
    SharedTestDatabases shared;
    ImportFixture f;
    TerminalTypes(f.dm()).add(ZkBulkLineType());
    f.addGroup(1, "");
    f.addPerson("00017", 1);
    f.addPerson("00018", 1);

    SimFolder sim;
    sim.addDevice("gate", {Record("17", 1, 0, "2024-03-05 08:05:12"),
                           Record("17", 2, 0, "2024-03-05 17:10:40")});
    sim.addDevice("office", {Record("18", 1, 0, "2024-03-05 08:30:00"),
                             Record("18", 2, 0, "2024-03-05 16:45:00")});
    sim.writeFile("Settings.ini", "[Options]\r\nveriDosya2=0\r\nVeriSil=1\r\n");
    {
        zk::TerminalStore store;
        ASSERT_TRUE(store.open(sim.path("Data.db")));
        store.add(simDevice("gate", "ZKSoftware"));
        store.add(simDevice("office", "SUPERPASS"));
    }

    const CliRun pull = RunCli(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()}, sim.home());
    ASSERT_EQ(pull.code, 0) << pull.out.toStdString() << pull.err.toStdString();
    EXPECT_TRUE(pull.out.contains("2 cihazdan 4 kayıt aktarıldı")) << pull.out.toStdString();
    EXPECT_TRUE(sim.readFile("gate/records.txt").isEmpty());
    EXPECT_TRUE(sim.readFile("office/records.txt").isEmpty());

    const CliRun import =
        RunCli(DORVANE_CLI,
               {"import", "--database", f.path(), "--user", "ADMIN", "--type", "ZK", "--file",
                sim.path("veri.txt"), "--key-mode", "on", "--tolerance", "5"},
               f.folder());
    ASSERT_EQ(import.code, 0) << import.out.toStdString() << import.err.toStdString();
    EXPECT_EQ(f.pairs(), QStringList({"00017 05.03 08:05 485 05.03 17:10 1030 01 -",
                                      "00018 05.03 08:30 510 05.03 16:45 1005 01 -"}));

    const CliRun again = RunCli(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()}, sim.home());
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.out.contains("2 cihazdan 0 kayıt aktarıldı")) << again.out.toStdString();
}

TEST(CollectorImportTest, HeadlessRunsFailOnUnreachableDevicesAndBadFiles) {
    SimFolder sim;
    {
        zk::TerminalStore store;
        ASSERT_TRUE(store.open(sim.path("Data.db")));
        store.add(simDevice("missing", "SUPERPASS"));
    }
    const CliRun pull = RunCli(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()}, sim.home());
    EXPECT_EQ(pull.code, 1);
    EXPECT_TRUE(pull.out.contains(">>sim:missing  bağlanamadı!!!")) << pull.out.toStdString();

    sim.writeFile("usb.dat", "1234567\t2024-03-05 08:05:31\r\n");
    const CliRun usb =
        RunCli(ZK_COLLECTOR, {"--usb", sim.path("usb.dat"), "--home", sim.home()}, sim.home());
    EXPECT_EQ(usb.code, 0) << usb.err.toStdString();
    EXPECT_EQ(sim.readFile("veri.txt"), "34567 05/03/2024 08:05:31\r\n");
    EXPECT_EQ(
        RunCli(ZK_COLLECTOR, {"--usb", sim.path("none.dat"), "--home", sim.home()}, sim.home())
            .code,
        1);
    const CliRun help = RunCli(ZK_COLLECTOR, {"--help"}, sim.home());
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--transfer-all"));
}

namespace {

void storeDevices(const SimFolder& sim, const QList<zk::TerminalRow>& rows) {
    zk::TerminalStore store;
    ASSERT_TRUE(store.open(sim.path("Data.db")));
    for (const zk::TerminalRow& r : rows)
        store.add(r);
}

// The headless bulk transfer; fileSizeLimit > 0 keeps the files it writes below that size,
// as a full disk would.
CliRun transferAll(const SimFolder& sim, rlim_t fileSizeLimit = 0) {
    QProcess p;
    if (fileSizeLimit > 0)
        LimitFileSize(p, fileSizeLimit);
    p.start(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()});
    const bool finished = p.waitForFinished(60000);
    if (!finished)
        p.kill();
    p.waitForFinished();
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// A headless run says what it wrote and fails when anything was left: a device with a record
// it cannot convert keeps its log, a file written before another fails counts, and a full
// disk writes and erases nothing; run again with room, every record arrives.
TEST(CollectorImportTest, HeadlessRunsSayWhatTheyWroteAndKeepTheRest) {
    const QString line17 = "00017 05/03/2024 08:05 01 00 01 sim:dev";
    const QString line18 = "00018 05/03/2024 17:00 01 00 02 sim:dev";
    struct Case {
        const char* name;
        QString secondRecord;
        QString blocked; // a folder where this file should be
        rlim_t fileSizeLimit;
        QString out;
        QString err;
        QStringList veri;
    } cases[] = {
        {"a record that cannot be converted",
         "A18",
         "",
         0,
         "1 cihazdan 0 kayıt aktarıldı; 0 cihaza bağlanılamadı. 1 cihazın kayıtları aktarılamadı.",
         "dev (sim:dev): 2. kayıt (kullanıcı \"A18\", 05.03.2024 17:00:00) aktarılamadı",
         {}},
        {"the second file cannot be written",
         "18",
         "veri2.txt",
         0,
         "1 cihazdan 2 kayıt aktarıldı; 0 cihaza bağlanılamadı.",
         "dev (sim:dev): 2 satır yalnızca şu dosyalara yazıldı: veri.txt; kayıtlar cihazda "
         "bırakıldı.",
         {line17, line18}},
        {"a full disk",
         "18",
         "",
         8192,
         "1 cihazdan 0 kayıt aktarıldı; 0 cihaza bağlanılamadı.",
         "Satırlar hiçbir dosyaya yazılmadı; kayıtlar cihazda bırakıldı.",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimFolder sim;
        const QStringList records{Record("17", 1, 0, "2024-03-05 08:05:00"),
                                  Record(c.secondRecord, 2, 0, "2024-03-05 17:00:00")};
        sim.addDevice("dev", records);
        sim.writeFile("Settings.ini", "[Options]\r\nveriDosya2=1\r\nVeriSil=1\r\n");
        storeDevices(sim, {simDevice("dev", "ZKSoftware")});
        const QString earlier = c.fileSizeLimit > 0 ? QString(8150, 'x') + "\r\n" : QString();
        sim.writeFile("veri.txt", earlier);
        if (!c.blocked.isEmpty())
            QDir(sim.home()).mkpath(c.blocked);

        const CliRun run = transferAll(sim, c.fileSizeLimit);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.contains(c.out)) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
        QString veri = earlier;
        for (const QString& l : c.veri)
            veri += l + "\r\n";
        EXPECT_EQ(sim.readFile("veri.txt"), veri);
        EXPECT_EQ(sim.readFile("dev/records.txt"), records.join('\n') + '\n');
        if (c.secondRecord != "18")
            continue;

        if (!c.blocked.isEmpty())
            QDir(sim.path(c.blocked)).removeRecursively();
        const CliRun retry = transferAll(sim);
        EXPECT_EQ(retry.code, 0) << retry.err.toStdString();
        EXPECT_TRUE(sim.readFile("veri.txt").endsWith(line17 + "\r\n" + line18 + "\r\n"));
        EXPECT_EQ(sim.readFile("veri2.txt").count(line17), 1);
        EXPECT_EQ(sim.readFile("dev/records.txt"), "");
    }
}

namespace {

// A day of an entry and an exit for each person of a device, users device*1000+1.. .
QString dayOfRecords(int device, int persons, const QDate& date) {
    QString out;
    for (int p = 1; p <= persons; ++p) {
        const QString user = QString::number(device * 1000 + p);
        out += Record(user, 1, 0, date.toString("yyyy-MM-dd 08:00:00")) + '\n' +
               Record(user, 2, 0, date.toString("yyyy-MM-dd 17:00:00")) + '\n';
    }
    return out;
}

QStringList sorted(QStringList rows) {
    rows.sort();
    return rows;
}

std::string difference(const QStringList& got, const QStringList& want) {
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return QStringLiteral("row %1: %2 / %3").arg(i).arg(got[i], want[i]).toStdString();
    return QStringLiteral("%1 rows / %2 rows").arg(got.size()).arg(want.size()).toStdString();
}

// A process that is ended on every path out of the test.
struct Started {
    QProcess p;
    ~Started() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
};

QStringList importArgs(ImportFixture& f, const QString& file) {
    return {"import", "--database", f.path(),     "--user", "ADMIN",       "--type", "ZK",
            "--file", file,         "--key-mode", "on",     "--tolerance", "5"};
}

} // namespace

// The collector killed at random moments, again and again, while the main program's imports
// run on the same file, with erasing on and punches made during its reads: in the end every
// record of the devices is in the database exactly once, as after one uninterrupted run.
TEST(CollectorImportTest, ACollectorKilledAtRandomMomentsWhileImportsRunLosesNothing) {
    constexpr int kPersons = 100, kRounds = 30;
    const QStringList names{"gate", "office"};
    SimFolder sim;
    QStringList cards;
    QList<zk::TerminalRow> rows;
    for (int d = 0; d < names.size(); ++d) {
        sim.addDevice(names[d], {});
        rows << simDevice(names[d], d == 0 ? "ZKSoftware" : "SUPERPASS");
        for (int p = 1; p <= kPersons + 1; ++p)
            cards << QString::asprintf("%05d", d * 1000 + p);
    }
    storeDevices(sim, rows);
    sim.writeFile("Settings.ini", "[Options]\r\nveriDosya2=0\r\nVeriSil=1\r\n");
    const QString file = sim.path("veri.txt");
    sim.writeFile("veri.txt", {}); // the imports start before the first transfer

    SharedTestDatabases shared;
    ImportFixture f;
    TerminalTypes(f.dm()).add(ZkBulkLineType());
    f.addGroup(1, "");
    for (const QString& c : cards)
        f.addPerson(c, 1);
    Started importer;
    QRandomGenerator random(20261214);
    QElapsedTimer clock;
    clock.start();
    int rounds = 0, kills = 0, imports = 0;
    qint64 runMs = 200; // how long an uninterrupted collector run took last
    QStringList all(names.size());
    while (rounds < kRounds && clock.elapsed() < 150000) {
        const QDate date = QDate(2024, 5, 1).addDays(rounds++);
        for (int d = 0; d < names.size(); ++d) {
            // The person beyond the others punches while the log is read.
            const QString records = dayOfRecords(d, kPersons, date);
            const QString punches = dayOfRecords(d, kPersons + 1, date).mid(records.size());
            sim.writeFile(names[d] + "/records.txt",
                          sim.readFile(names[d] + "/records.txt") + records);
            sim.writeFile(names[d] + "/punches.txt",
                          sim.readFile(names[d] + "/punches.txt") + punches);
            all[d] += records + punches;
        }
        if (importer.p.state() == QProcess::NotRunning) {
            if (imports++ > 0) {
                ASSERT_EQ(importer.p.exitCode(), 0)
                    << importer.p.readAllStandardError().toStdString();
            }
            importer.p.setProcessEnvironment(CliEnvironment(f.folder()));
            importer.p.start(DORVANE_CLI, importArgs(f, file));
            ASSERT_TRUE(importer.p.waitForStarted());
        }
        Started collector;
        QElapsedTimer run;
        run.start();
        collector.p.start(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()});
        if (collector.p.waitForFinished(random.bounded(int(runMs * 3 / 2) + 1))) {
            ASSERT_EQ(collector.p.exitCode(), 0)
                << collector.p.readAllStandardError().toStdString();
            runMs = run.elapsed();
        } else {
            collector.p.kill(); // SIGKILL
            collector.p.waitForFinished();
            ++kills;
        }
    }
    ASSERT_TRUE(importer.p.waitForFinished(180000));
    ASSERT_EQ(importer.p.exitCode(), 0) << importer.p.readAllStandardError().toStdString();
    // Punches wait for the end of a read; a few runs take in what is left.
    for (int last = 0; last < 3; ++last) {
        const CliRun r = transferAll(sim);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    for (const QString& n : names) {
        EXPECT_EQ(sim.readFile(n + "/records.txt"), "") << n.toStdString();
        EXPECT_FALSE(sim.exists(n + "/punches.txt")) << n.toStdString();
    }
    const CliRun lastImport = RunCli(DORVANE_CLI, importArgs(f, file), f.folder());
    ASSERT_EQ(lastImport.code, 0) << lastImport.err.toStdString();
    EXPECT_GE(kills, 5) << rounds << " rounds";
    EXPECT_EQ(sim.readFile("veri.txt"), "");

    // The same records transferred and imported without interruption.
    SimFolder cleanSim;
    for (int d = 0; d < names.size(); ++d)
        cleanSim.addDevice(names[d], all[d].split('\n', Qt::SkipEmptyParts));
    storeDevices(cleanSim, rows);
    cleanSim.writeFile("Settings.ini", "[Options]\r\nveriDosya2=0\r\nVeriSil=1\r\n");
    ASSERT_EQ(transferAll(cleanSim).code, 0);
    ImportFixture clean;
    TerminalTypes(clean.dm()).add(ZkBulkLineType());
    clean.addGroup(1, "");
    for (const QString& c : cards)
        clean.addPerson(c, 1);
    ASSERT_EQ(
        RunCli(DORVANE_CLI, importArgs(clean, cleanSim.path("veri.txt")), clean.folder()).code, 0);
    ASSERT_EQ(clean.pairs().size(), names.size() * (kPersons + 1) * rounds);
    const QStringList pairs = sorted(f.pairs()), expected = sorted(clean.pairs());
    EXPECT_TRUE(pairs == expected)
        << difference(pairs, expected) << " after " << kills << " kills in " << rounds << " rounds";
}
