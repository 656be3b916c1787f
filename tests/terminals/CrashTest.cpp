#include "GeneratedFile.h"
#include "ImportFixture.h"

#include "support/CliRun.h"
#include "terminals/ImportCheckpoint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>

#include <optional>

#include <gtest/gtest.h>

using namespace terminals;

namespace {

struct Imported {
    QStringList pairs;
    QStringList leaves;
};

Imported cleanImport(const QStringList& lines, int persons, bool keyMode) {
    ImportFixture f;
    AddGeneratedData(f, persons);
    const ImportResult r = f.importFile(f.writeFile(lines), keyMode);
    EXPECT_EQ(r.outcome, ImportOutcome::Completed);
    return {f.pairs(), f.leaves()};
}

void startCli(QProcess& p, ImportFixture& f, const QString& file) {
    p.setProcessEnvironment(CliEnvironment(f.folder()));
    p.start(DORVANE_CLI, {"import", "--database", f.path(), "--user", "ADMIN", "--type", "TEST",
                          "--file", file, "--key-mode", "on", "--tolerance", "5"});
    ASSERT_TRUE(p.waitForStarted());
}

// The rows' count and the first row that differs, readable in a failure message.
std::string difference(const QStringList& got, const QStringList& want) {
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return QStringLiteral("row %1: %2 / %3").arg(i).arg(got[i], want[i]).toStdString();
    return QStringLiteral("%1 rows / %2 rows").arg(got.size()).arg(want.size()).toStdString();
}

void expectSameRows(ImportFixture& f, const Imported& clean, const std::string& context) {
    const QStringList pairs = f.pairs(), leaves = f.leaves();
    EXPECT_TRUE(pairs == clean.pairs) << context << " " << difference(pairs, clean.pairs);
    EXPECT_TRUE(leaves == clean.leaves) << context << " " << difference(leaves, clean.leaves);
}

ImportOptions optionsFor(ImportFixture& f, const QString& file, bool keyMode, int batch) {
    ImportOptions o;
    o.type = f.type;
    o.file = file;
    o.keyMode = keyMode;
    o.tolerance = 5;
    o.batchLines = batch;
    return o;
}

// Every line in a run of its own that resumes the stopped one: the rows of the person are read
// from the database for each line.
Imported importLineByLine(const QStringList& lines, int persons, bool keyMode) {
    ImportFixture f;
    AddGeneratedData(f, persons);
    const ImportOptions o = optionsFor(f, f.writeFile(lines), keyMode, 1);
    ImportOutcome outcome = ImportOutcome::Stopped;
    while (outcome == ImportOutcome::Stopped) {
        int handled = 0;
        ImportObserver oneLine;
        oneLine.progress = [&](qint64, qint64) { ++handled; };
        oneLine.stopRequested = [&] { return handled >= 1; };
        outcome = TransactionImport(f.dm()).run(o, oneLine).outcome;
    }
    EXPECT_EQ(outcome, ImportOutcome::Completed);
    return {f.pairs(), f.leaves()};
}

} // namespace

// A run stopped after any line leaves only whole batches behind; running again finishes the
// file and gives exactly the rows of one uninterrupted run.
TEST(CrashTest, AStoppedRunResumedGivesTheRowsOfOneRun) {
    const QStringList lines = GeneratedLines(60, 1500);
    for (bool keyMode : {false, true}) {
        const Imported clean = cleanImport(lines, 60, keyMode);
        ImportFixture f;
        AddGeneratedData(f, 60);
        for (int stopAfter : {7, 333, 1499}) {
            f.dm().exec("delete from gircik");
            f.dm().exec("delete from ozelizin");
            const QString file = f.writeFile(lines);
            ImportOptions o;
            o.type = f.type;
            o.file = file;
            o.keyMode = keyMode;
            o.batchLines = 50;
            qint64 done = 0;
            ImportObserver stopping;
            stopping.progress = [&](qint64 n, qint64) { done = n; };
            stopping.stopRequested = [&] { return done >= stopAfter; };
            EXPECT_EQ(TransactionImport(f.dm()).run(o, stopping).outcome, ImportOutcome::Stopped);
            const ImportResult second = TransactionImport(f.dm()).run(o);
            EXPECT_EQ(second.outcome, ImportOutcome::Completed);
            EXPECT_EQ(second.resumed, stopAfter >= 50);
            expectSameRows(f, clean, std::to_string(keyMode) + " " + std::to_string(stopAfter));
            EXPECT_EQ(QFileInfo(file).size(), 0);
        }
    }
}

// The writes go to the database while the next lines are worked out. One the database refuses
// ends the run with its error and takes its batch back; once the cause is gone, the next run
// finishes the file with exactly the rows of one uninterrupted run.
TEST(CrashTest, AWriteTheDatabaseRefusesEndsTheRunAndTheNextRunFinishesIt) {
    const QStringList lines = GeneratedLines(60, 1500);
    const Imported clean = cleanImport(lines, 60, true);
    ImportFixture f;
    AddGeneratedData(f, 60);
    {
        db::Transaction t = f.dm().begin();
        t.execDdl("create sequence test_pair_inserts");
        t.execDdl("create exception test_refused 'refused by the test'");
        t.commit();
    }
    {
        db::Transaction t = f.dm().begin();
        t.execDdl("create trigger test_refuse for gircik before insert as begin "
                  "if (gen_id(test_pair_inserts, 1) = 400) then exception test_refused; end");
        t.commit();
    }
    const ImportOptions o = optionsFor(f, f.writeFile(lines), true, 50);
    try {
        TransactionImport(f.dm()).run(o);
        ADD_FAILURE() << "the refused write did not end the run";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text.contains("refused by the test")) << e.what();
    }
    const int kept = f.dm().scalar("select count(*) from gircik").toInt();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 400);
    {
        db::Transaction t = f.dm().begin();
        t.execDdl("drop trigger test_refuse");
        t.commit();
    }
    EXPECT_EQ(TransactionImport(f.dm()).run(o).outcome, ImportOutcome::Completed);
    expectSameRows(f, clean, "after the refused write");
}

// The import keeps the rows of the file's persons in memory and writes them in blocks; the
// rows it leaves are those of lines taken one by one, whatever the batch size, also when rows
// of an earlier import lie around the new lines.
TEST(ImportBatchTest, TheRowsAreThoseOfLinesTakenOneByOne) {
    const QStringList lines = GeneratedLines(10, 300, 7);
    for (bool keyMode : {false, true}) {
        const Imported lineByLine = importLineByLine(lines, 10, keyMode);
        for (int batch : {7, 2000}) {
            ImportFixture f;
            AddGeneratedData(f, 10);
            for (const QStringList& part : {lines.mid(0, 170), lines.mid(170)})
                EXPECT_EQ(TransactionImport(f.dm())
                              .run(optionsFor(f, f.writeFile(part), keyMode, batch))
                              .outcome,
                          ImportOutcome::Completed);
            expectSameRows(f, lineByLine,
                           "key mode " + std::to_string(keyMode) + ", batch " +
                               std::to_string(batch));
        }
    }
}

// Another program attached to the same database, as Gatrova or the main program would be,
// asked for a table's row count on demand.
class AttachedProgram {
public:
    AttachedProgram(const QString& installation, const QString& database) {
        p.start(ATTACHED_HELPER, {installation, database, "--watch"});
        EXPECT_TRUE(p.waitForStarted());
    }
    ~AttachedProgram() {
        p.closeWriteChannel();
        if (!p.waitForFinished(10000))
            p.kill();
        p.waitForFinished();
    }
    // The count, or -1 when no answer came within 15 seconds.
    int count(const QString& table) {
        p.write((table + "\n").toUtf8());
        while (!p.canReadLine())
            if (!p.waitForReadyRead(15000))
                return -1;
        return p.readLine().trimmed().toInt();
    }

private:
    QProcess p;
};

// The command-line import killed at random moments, again and again, while another program
// stays attached to the same database: that program answers after every kill, and running
// the import again ends with exactly the rows of one complete import.
TEST(CrashTest, AKilledImportStartedAgainGivesTheRowsOfOneImport) {
    const QStringList lines = GeneratedLines(300, 20000);
    const Imported clean = cleanImport(lines, 300, true);
    ASSERT_GT(clean.pairs.size(), 1000);

    SharedTestDatabases shared;
    ImportFixture f;
    AddGeneratedData(f, 300);
    QString file = f.writeFile(lines);
    AttachedProgram other(f.folder(), f.path());
    ASSERT_EQ(other.count("gircik"), 0);
    QRandomGenerator random(20261213);
    int kills = 0, killedMidway = 0;
    for (bool finished = false; !finished;) {
        QProcess p;
        startCli(p, f, file);
        const int moment = kills < 20 ? random.bounded(100, 4000) : 600000;
        if (p.waitForFinished(moment)) {
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            finished = kills >= 20;
            if (!finished) { // done before twenty kills: the same import once more
                f.dm().exec("delete from gircik");
                f.dm().exec("delete from ozelizin");
                file = f.writeFile(lines);
            }
            continue;
        }
        p.kill(); // SIGKILL
        p.waitForFinished();
        ++kills;
        const auto cp = LoadCheckpoint(f.dm(), CheckpointKey(file));
        if (cp && cp->offset > 0 && cp->offset < QFileInfo(file).size())
            ++killedMidway;
        ASSERT_GE(other.count("gircik"), 0) << "no answer after kill " << kills;
    }
    EXPECT_GE(killedMidway, 2);
    EXPECT_EQ(QFileInfo(file).size(), 0);
    expectSameRows(f, clean, "killed " + std::to_string(killedMidway));
    EXPECT_EQ(other.count("gircik"), clean.pairs.size());
    EXPECT_FALSE(LoadCheckpoint(f.dm(), CheckpointKey(file)).has_value());
}

TEST(CommandLineImportTest, AFileOfBlankLinesOnlyWritesLoadedDateAndEmptiesTheFile) {
    SharedTestDatabases shared;
    ImportFixture f;
    const QString file = f.writeFile({"", "   ", ""});
    const CliRun r = RunCli(
        DORVANE_CLI,
        {"import", "--database", f.path(), "--user", "ADMIN", "--type", "TEST", "--file", file},
        f.folder());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(),
              QString::fromUtf8("Aktarilan Kayit Sayisi: 0; Tanimsiz Kart Sayisi: 0; Geçersiz "
                                "Tarih ve Saat: 0; Tekrar Eden Kart: 0; Geçersiz Terminal: 0; "
                                "Geçersiz Mazeret Karti: 0"));
    EXPECT_EQ(QFileInfo(file).size(), 0);
    QSettings settings(QDir(f.folder()).filePath("Data/Settings.ini"), QSettings::IniFormat);
    EXPECT_FALSE(settings.value("Transfer/LoadedDate").toString().isEmpty());
    EXPECT_TRUE(
        QDir(QDir(f.folder()).filePath("Temp")).entryList({"ER*", "TR*"}, QDir::Files).isEmpty());
}

namespace {

// Lines of persons first..last over a few days, an entry and an exit each day.
QStringList linesOf(int first, int last) {
    QStringList out;
    for (int day = 1; day <= 5; ++day)
        for (int p = first; p <= last; ++p) {
            const QString card = QStringLiteral("%1").arg(p, 5, 10, QLatin1Char('0'));
            const QString date = QDate(2024, 3, day).toString("dd.MM.yyyy");
            out << Line(card, date, "08:00", "1") << Line(card, date, "17:00", "2");
        }
    return out;
}

QStringList sorted(QStringList rows) {
    rows.sort();
    return rows;
}

} // namespace

// Two command-line imports at once: of two files, both complete with unique row numbers and
// every exit on its own person's row; of one file, the second stops with "Aktarım sürüyor" or
// finds the file emptied, and each line is imported once.
TEST(CommandLineImportTest, TwoImportsAtOnce) {
    const QStringList a = linesOf(1, 100), b = linesOf(101, 200);
    SharedTestDatabases shared;
    ImportFixture clean;
    AddGeneratedData(clean, 200);
    clean.importFile(clean.writeFile(a + b), true);

    for (bool sameFile : {false, true}) {
        ImportFixture f;
        AddGeneratedData(f, 200);
        const QString first = f.writeFile(sameFile ? a + b : a, "a.txt");
        const QString second = sameFile ? first : f.writeFile(b, "b.txt");
        QProcess p1, p2;
        startCli(p1, f, first);
        startCli(p2, f, second);
        for (QProcess* p : {&p1, &p2}) {
            ASSERT_TRUE(p->waitForFinished(120000));
            const QString err = QString::fromUtf8(p->readAllStandardError());
            EXPECT_TRUE(p->exitCode() == 0 || (sameFile && err.contains("Aktarım sürüyor")))
                << err.toStdString();
        }
        EXPECT_EQ(f.dm().largestValue("select count(distinct sira) from gircik"),
                  f.dm().largestValue("select count(*) from gircik"));
        EXPECT_EQ(sorted(f.pairs()), sorted(clean.pairs())) << sameFile;
        EXPECT_EQ(QFileInfo(first).size(), 0);
    }
}

TEST(CommandLineImportTest, FileMustBeARegularFile) {
    SharedTestDatabases shared;
    ImportFixture f;
    const CliRun r = RunCli(DORVANE_CLI,
                            {"import", "--database", f.path(), "--user", "ADMIN", "--type", "TEST",
                             "--file", f.folder()},
                            f.folder());
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("bir aktarım dosyası değil")) << r.err.toStdString();
}
