#include "SimHome.h"

#include "sbx-collector/Transfer.h"

#include "../terminals/ImportFixture.h"
#include "support/CliRun.h"
#include "support/PrivateServerScope.h"
#include "support/RunDays.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace terminals;

namespace {

void prepare(ImportFixture& f, const QStringList& cards) {
    TerminalTypes(f.dm()).add(SbxLineType());
    f.addGroup(1, "007");
    for (const QString& c : cards)
        f.addPerson(c, 1);
}

CliRun collect(SimHome& home) {
    return RunCli(SBX_COLLECTOR, {"--transfer", "--home", home.folder()}, home.folder());
}

QStringList importArgs(ImportFixture& f, const QString& file) {
    return {"import", "--database", f.path(),     "--user", "ADMIN",       "--type", "SBX",
            "--file", file,         "--key-mode", "on",     "--tolerance", "0"};
}

CliRun import(ImportFixture& f, const QString& file) {
    return RunCli(DORVANE_CLI, importArgs(f, file), f.folder());
}

// The rows' counts and the first row that differs, readable in a failure message.
std::string difference(const QStringList& got, const QStringList& want) {
    QString text = QStringLiteral("%1 rows, expected %2").arg(got.size()).arg(want.size());
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return (text + QStringLiteral("; row %1: %2 / %3").arg(i).arg(got[i], want[i]))
                .toStdString();
    return text.toStdString();
}

} // namespace

TEST(EndToEndTest, LinesWrittenByTheCollectorImportAsPairs) {
    SimHome home;
    home.addDevice("dev",
                   {Record(1234, 1, "2024-03-05 08:02:41"), Record(5, 1, "2024-03-05 08:30:00"),
                    Record(1234, 5 * 256 + 1, "2024-03-05 17:01:00"),
                    Record(5, 7 * 256 + 2, "2024-03-05 18:15:00"),
                    Record(1234, 1, "2024-03-06 24:10:00")});
    home.writeDeviceList({DeviceRow(7, "Kapi", "sim:dev")});
    const CliRun run = collect(home);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Kapi: Aktarım Tamamlandı, 5 kayıt yazıldı\n"));

    SharedTestDatabases shared;
    ImportFixture f;
    prepare(f, {"01234", "00005"});
    const CliRun imported = import(f, home.path("Hareketler.txt"));
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_EQ(f.pairs(), QStringList({"01234 05.03 08:02 482 05.03 17:01 1021 007 -",
                                      "00005 05.03 08:30 510 05.03 18:15 1095 007 -"}));
    EXPECT_EQ(home.readFile("Hareketler.txt"), QByteArray());
}

TEST(EndToEndTest, AnImportRunningWhileTheCollectorAppendsLosesAndDoublesNothing) {
    // Two devices fill the file; while it is imported, a third device gets a new day of
    // records for its own persons and is read again and again.
    const RunDays run;
    SimHome home;
    QStringList cards;
    for (int d = 0; d < 3; ++d) {
        QStringList records;
        for (int p = 0; p < 25; ++p) {
            const int user = d * 100 + p + 1;
            cards << QString::asprintf("%05d", user);
            for (int day = 1; d < 2 && day <= 20; ++day) {
                const QString date = QString::asprintf("2024-04-%02d ", day);
                records << Record(user, 1, date + "08:00:00")
                        << Record(user, 5 * 256 + 1, date + "17:00:00");
            }
        }
        home.addDevice(QString("dev%1").arg(d), records);
    }
    home.writeDeviceList({DeviceRow(7, "A", "sim:dev0"), DeviceRow(7, "B", "sim:dev1")});
    ASSERT_EQ(collect(home).code, 0);

    SharedTestDatabases shared;
    ImportFixture f;
    prepare(f, cards);
    home.writeDeviceList({DeviceRow(7, "C", "sim:dev2")});
    QProcess running;
    running.setProcessEnvironment(CliEnvironment(f.folder()));
    running.start(DORVANE_CLI, importArgs(f, home.path("Hareketler.txt")));
    ASSERT_TRUE(running.waitForStarted());
    int rounds = 0;
    while (rounds < 60 && (rounds == 0 || running.state() == QProcess::Running)) {
        ++rounds;
        QByteArray day;
        for (int p = 0; p < 25; ++p) {
            const QString date = QDate(2024, 5, 1).addDays(rounds).toString("yyyy-MM-dd ");
            day += (Record(201 + p, 1, date + "08:00:00") + "\n" +
                    Record(201 + p, 5 * 256 + 1, date + "17:00:00") + "\n")
                       .toUtf8();
        }
        home.writeFile("dev2/records.txt", home.readFile("dev2/records.txt") + day);
        const CliRun more = collect(home);
        ASSERT_EQ(more.code, 0) << more.err.toStdString();
    }
    const bool finished = running.waitForFinished(180000);
    ASSERT_TRUE(finished);
    ASSERT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
    ASSERT_EQ(import(f, home.path("Hareketler.txt")).code, 0);

    // Every line written (the day's backup holds them all, or the two days' backups when the
    // run crossed midnight) imported once: the same pairs as one import of the backups.
    ImportFixture clean;
    prepare(clean, cards);
    for (const QDate& day : run.days()) {
        const QString backup = home.path(sbx::BackupFileName(day));
        if (QFile::exists(backup)) {
            ASSERT_EQ(import(clean, backup).code, 0);
        }
    }
    EXPECT_EQ(clean.pairs().size(), 2 * 25 * 20 + 25 * rounds);
    const QStringList pairs = f.pairs(), expected = clean.pairs();
    EXPECT_TRUE(pairs == expected) << difference(pairs, expected);
}

namespace {

// A day of an entry and an exit for each person of a device: users device*1000+1.. .
QByteArray dayOfRecords(int device, int persons, const QDate& date) {
    QByteArray out;
    for (int p = 1; p <= persons; ++p) {
        const QString day = date.toString("yyyy-MM-dd ");
        out += (Record(device * 1000 + p, 1, day + "08:00:00") + "\n" +
                Record(device * 1000 + p, 5 * 256 + 1, day + "17:00:00") + "\n")
                   .toUtf8();
    }
    return out;
}

QStringList sorted(QStringList rows) {
    rows.sort();
    return rows;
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

} // namespace

// The collector killed at random moments, again and again, while the main program's imports
// run on the same file: in the end every record of the devices is in the database exactly
// once, as after one uninterrupted transfer and import.
TEST(EndToEndTest, ACollectorKilledAtRandomMomentsWhileImportsRunLosesNothing) {
    constexpr int kDevices = 2, kPersons = 150, kRounds = 30;
    SimHome home;
    QStringList cards, rows;
    for (int d = 0; d < kDevices; ++d) {
        home.addDevice(QString("dev%1").arg(d));
        rows << DeviceRow(7, QString("D%1").arg(d), QString("sim:dev%1").arg(d));
        for (int p = 1; p <= kPersons; ++p)
            cards << QString::asprintf("%05d", d * 1000 + p);
    }
    home.writeDeviceList(rows);
    const QString file = home.path("Hareketler.txt");
    home.writeFile("Hareketler.txt", {}); // the imports start before the first transfer

    SharedTestDatabases shared;
    ImportFixture f;
    prepare(f, cards);
    Started importer;
    QRandomGenerator random(20261214);
    QElapsedTimer clock;
    clock.start();
    int rounds = 0, kills = 0, imports = 0;
    qint64 runMs = 200; // how long an uninterrupted collector run took last
    while (rounds < kRounds && clock.elapsed() < 150000) {
        const QDate date = QDate(2024, 5, 1).addDays(rounds++);
        for (int d = 0; d < kDevices; ++d) {
            const QString records = QString("dev%1/records.txt").arg(d);
            home.writeFile(records, home.readFile(records) + dayOfRecords(d, kPersons, date));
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
        collector.p.start(SBX_COLLECTOR, {"--transfer", "--home", home.folder()});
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
    const CliRun last = collect(home);
    ASSERT_EQ(last.code, 0) << last.err.toStdString();
    const CliRun lastImport = import(f, file);
    ASSERT_EQ(lastImport.code, 0) << lastImport.err.toStdString();
    EXPECT_GE(kills, 5) << rounds << " rounds";
    EXPECT_EQ(home.readFile("Hareketler.txt"), QByteArray());

    // The same records transferred and imported without interruption.
    SimHome cleanHome;
    for (int d = 0; d < kDevices; ++d) {
        QByteArray all;
        for (int r = 0; r < rounds; ++r)
            all += dayOfRecords(d, kPersons, QDate(2024, 5, 1).addDays(r));
        cleanHome.addDevice(QString("dev%1").arg(d));
        cleanHome.writeFile(QString("dev%1/records.txt").arg(d), all);
    }
    cleanHome.writeDeviceList(rows);
    ASSERT_EQ(collect(cleanHome).code, 0);
    ImportFixture clean;
    prepare(clean, cards);
    ASSERT_EQ(import(clean, cleanHome.path("Hareketler.txt")).code, 0);
    ASSERT_EQ(clean.pairs().size(), kDevices * kPersons * rounds);
    const QStringList pairs = sorted(f.pairs()), expected = sorted(clean.pairs());
    EXPECT_TRUE(pairs == expected)
        << difference(pairs, expected) << " after " << kills << " kills in " << rounds << " rounds";
}
