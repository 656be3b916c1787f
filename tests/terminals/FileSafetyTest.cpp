#include "ImportFixture.h"

#include "common/TransactionFile.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "terminals/ImportFile.h"
#include "terminals/ImportSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <thread> // std::jthread

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace terminals;

namespace {

const QString D = "01.03.2024";

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

class FileSafetyTest : public ::testing::Test, public ImportFixture {
protected:
    FileSafetyTest() {
        addGroup(1, "");
        for (int p = 1; p <= 200; ++p)
            addPerson(card(p), 1);
    }

    static QString card(int p) { return QStringLiteral("%1").arg(p, 5, 10, QLatin1Char('0')); }

    ImportOptions options(const QString& file, bool sorted = false) {
        ImportOptions o;
        o.type = type;
        o.file = file;
        o.keyMode = true;
        o.preparation.order = sorted;
        const auto at = [](const FieldSpan& s) { return FieldPosition{s.start, s.length}; };
        o.preparation.orderPositions = {at(type.year), at(type.month),  at(type.day),
                                        at(type.hour), at(type.minute), {1, 0}};
        return o;
    }

    int rowCount() { return dm().largestValue("select count(*) from gircik"); }
    int distinctNumbers() { return dm().largestValue("select count(distinct sira) from gircik"); }
};

// Lines of the import's logs (transfer and yearly error file), headers left out.
QStringList loggedLines() {
    QStringList out;
    const QDir temp(ProgramPath("Temp"));
    for (const QString& name : temp.entryList({"TR*.Tnf", "ER????.Err"}, QDir::Files))
        for (const QString& l : QString::fromLatin1(bytesOf(temp.filePath(name))).split("\r\n"))
            if (!l.isEmpty() && !l.startsWith('*'))
                out << l;
    return out;
}

} // namespace

TEST(LineReaderTest, LineEndsOfEveryKindAndALastPieceWithoutOne) {
    const QByteArray longLine(5000, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> lines;
        qint64 offset; // where the next run starts
    } cases[] = {
        {"LF, CR LF and a lone CR", "a\nb\r\nc\rd", {"a", "b", "c"}, 7},
        {"CR only, ending with one", "a\rb\rc\r", {"a", "b", "c"}, 6},
        {"an empty line between CR and LF", "a\r\r\nb\n", {"a", "", "b"}, 6},
        {"a long line keeps its start",
         longLine + "\ny\n",
         {longLine.left(kLongestLine), "y"},
         longLine.size() + 3},
        {"nothing but a piece", "abc", {}, 0},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath("f.txt");
        writeBytes(path, c.bytes);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        PrefixHash hash;
        LineReader reader(f.handle(), 0, hash);
        QList<QByteArray> lines;
        for (QByteArray line; reader.next(f.size(), line);)
            lines << line;
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(reader.offset(), c.offset) << c.name;
        EXPECT_EQ(HashOfFileStart(f.handle(), reader.offset())->text(), hash.text()) << c.name;
    }
}

// A run killed at any moment of the cut, a collector appending before the next run: the next
// run's repair leaves the kept bytes followed by the appended ones.
TEST(CutRepairTest, ACutInterruptedAnywhereIsCompletedWithoutLosingAByte) {
    const QByteArray imported = "00009 01.03.2024 07:00 1 T1\r\n00008 01.03.2024 07:10 1 T1\r\n";
    const QByteArray kept = "00001 01.03.2024 08:00 1 T1\r\n00002 01";
    const QByteArray appended = "00003 01.03.2024 09:00 1 T1\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("veri.txt"), keptPath = dir.filePath("kalan");
    writeBytes(path, imported + kept);
    {
        struct Killed {};
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_THROW(CutTransactionFile(
                         f.handle(), imported.size(), keptPath, [] { throw Killed{}; }, nullptr),
                     Killed);
    }
    const struct {
        const char* moment;
        QByteArray file;
    } cases[] = {
        {"before writing", imported + kept + appended},
        {"while writing", kept.left(5) + (imported + kept).mid(5) + appended},
        {"after shortening", kept + appended},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.file);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QString error;
        ASSERT_TRUE(RepairCut(f.handle(), keptPath, &error)) << error.toStdString();
        EXPECT_EQ(bytesOf(path), kept + appended) << c.moment;
    }
}

TEST(ToleranceSettingTest, ValuesOutsideTheWindowsRangeGiveTheDefault) {
    QTemporaryDir dir;
    Settings settings(dir.filePath("Settings.ini"));
    const struct {
        const char* stored;
        int used;
    } cases[] = {{"05", 5}, {"0", 0}, {"99", 99}, {"100", 5}, {"2000", 5}, {"-1", 5}, {"x", 5}};
    for (const auto& c : cases) {
        settings.setValue("Transfer/Tolerans", c.stored);
        EXPECT_EQ(SavedTolerance(settings), c.used) << c.stored;
    }
}

TEST_F(FileSafetyTest, ATolerancePastTheRangeIsBounded) {
    ImportOptions o =
        options(writeFile({Line("00001", D, "08:00", "1"), Line("00001", D, "09:50", "2")}));
    o.tolerance = 2000;
    EXPECT_EQ(TransactionImport(dm()).run(o).counters.transferred, 2);
}

TEST_F(FileSafetyTest, CrLfAndCrEndLinesAndALastLineWithoutEndStays) {
    const QByteArray a = Line("00001", D, "08:00", "1").toLatin1();
    const QByteArray b = Line("00002", D, "08:00", "1").toLatin1();
    const QByteArray c = Line("00003", D, "08:00", "1").toLatin1();
    const struct {
        const char* name;
        QByteArray bytes;
        int transferred;
        int rejected;
        QByteArray left;
    } cases[] = {
        {"CR only", a + "\r" + b + "\r" + c + "\r", 3, 0, ""},
        {"mixed", a + "\r\n" + b + "\n" + c + "\r", 3, 0, ""},
        {"last line without end", a + "\r\n" + b + "\r\n" + c.left(10), 2, 0, c.left(10)},
        {"a last piece far longer than any line is no line in the writing",
         a + "\r\n" + QByteArray(300000, 'x'), 1, 1, ""},
    };
    for (const auto& t : cases) {
        dm().exec("delete from gircik");
        const QString file = QDir(folder()).filePath("veri.txt");
        writeBytes(file, t.bytes);
        const ImportResult r = TransactionImport(dm()).run(options(file));
        EXPECT_EQ(r.counters.transferred, t.transferred) << t.name;
        EXPECT_EQ(r.counters.rejected(), t.rejected) << t.name;
        EXPECT_EQ(bytesOf(file), t.left) << t.name;
        EXPECT_EQ(rowCount(), t.transferred) << t.name;
    }
}

TEST_F(FileSafetyTest, OnlyARegularFileIsImported) {
    const QString fifo = QDir(folder()).filePath("boru");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {folder(), fifo})
        EXPECT_EQ(TransactionImport(dm()).run(options(path)).outcome, ImportOutcome::FileUnreadable)
            << path.toStdString();
}

// Lines a collector appends while the file is imported: read in the same run from the file
// itself, left for the next run when a sorted copy is imported. The file keeps its inode and
// mode either way.
TEST_F(FileSafetyTest, LinesAppendedDuringARunAreNeitherLostNorDoubled) {
    for (bool sorted : {false, true}) {
        dm().exec("delete from gircik");
        const QString file =
            writeFile({Line("00002", D, "09:00", "1"), Line("00001", D, "08:00", "1")});
        ASSERT_TRUE(
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        struct stat before {};
        ::stat(QFile::encodeName(file).constData(), &before);
        const QByteArray appended = Line("00003", D, "10:00", "1").toLatin1() + "\r\n";
        ImportObserver observer;
        bool done = false;
        observer.progress = [&](qint64, qint64) {
            if (!std::exchange(done, true)) {
                EXPECT_TRUE(AppendToTransactionFile(file, appended));
            }
        };
        ImportOptions o = options(file, sorted);
        EXPECT_EQ(TransactionImport(dm()).run(o, observer).counters.transferred, sorted ? 2 : 3);
        EXPECT_EQ(bytesOf(file), sorted ? appended : QByteArray()) << sorted;
        struct stat after {};
        ::stat(QFile::encodeName(file).constData(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << sorted;
        EXPECT_EQ(after.st_mode, before.st_mode) << sorted;
        EXPECT_EQ(TransactionImport(dm()).run(o).counters.transferred, sorted ? 1 : 0);
        EXPECT_EQ(rowCount(), 3) << sorted;
        if (sorted) { // the sorted copy put 08:00 first
            EXPECT_EQ(
                dm().scalar("select pkno from gircik where sira = (select min(sira) from gircik)")
                    .toString(),
                "00001");
        }
    }
}

// While one import runs, a second one of the same file stops at once and one of another file
// runs; row numbers stay unique and each completion lands on its own person's row.
TEST_F(FileSafetyTest, OneImportPerFileAndUniqueRowNumbersWhenTwoRun) {
    const QString first =
        writeFile({Line("00001", D, "08:00", "1"), Line("00001", D, "17:00", "2")}, "a.txt");
    const QString second =
        writeFile({Line("00002", D, "08:00", "1"), Line("00002", D, "17:00", "2")}, "b.txt");
    ImportOutcome sameFile = ImportOutcome::Completed, otherFile = ImportOutcome::Stopped;
    ImportObserver observer;
    bool done = false;
    observer.progress = [&](qint64, qint64) {
        if (std::exchange(done, true))
            return;
        sameFile = TransactionImport(dm()).run(options(first)).outcome;
        otherFile = TransactionImport(dm()).run(options(second)).outcome;
    };
    EXPECT_EQ(TransactionImport(dm()).run(options(first), observer).outcome,
              ImportOutcome::Completed);
    EXPECT_EQ(sameFile, ImportOutcome::Busy);
    EXPECT_EQ(otherFile, ImportOutcome::Completed);
    EXPECT_EQ(distinctNumbers(), 2);
    EXPECT_EQ(pairs(), QStringList({"00001 01.03 08:00 480 01.03 17:00 1020 T1 -",
                                    "00002 01.03 08:00 480 01.03 17:00 1020 T1 -"}));
}

// A collector appends 20,000 lines in small batches while the file is imported again and
// again: every line ends up exactly once, as a row or in the error log.
TEST_F(FileSafetyTest, ACollectorAppendingDuringRepeatedImportsLosesNothing) {
    for (bool sorted : {false, true}) {
        dm().exec("delete from gircik");
        QDir(ProgramPath("Temp")).removeRecursively();
        const QString file = writeFile({});
        QStringList lines;
        for (int i = 0; i < 20000; ++i) {
            const QString day = QDate(2024, 1, 1).addDays(i / 200).toString("dd.MM.yyyy");
            lines << (i % 97 == 0 ? Line("99999", day, "08:00", "1")
                                  : Line(card(i % 200 + 1), day, "08:00", "1"));
        }
        std::atomic<bool> finished = false;
        std::jthread collector([&] {
            for (int i = 0; i < lines.size(); i += 100) {
                QByteArray chunk;
                for (const QString& l : lines.mid(i, 100))
                    chunk += l.toLatin1() + "\r\n";
                EXPECT_TRUE(AppendToTransactionFile(file, chunk));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            finished = true;
        });
        ImportCounters total;
        int runs = 0;
        for (bool last = false; !last; ++runs) {
            last = finished; // the collector was done before this run began
            const ImportResult r = TransactionImport(dm()).run(options(file, sorted));
            EXPECT_EQ(r.outcome, ImportOutcome::Completed);
            total.transferred += r.counters.transferred;
            total.undefinedCard += r.counters.undefinedCard;
            if (last && QFileInfo(file).size() > 0)
                last = false;
        }
        collector.join();
        EXPECT_GT(runs, 2) << sorted;
        EXPECT_EQ(total.transferred + total.undefinedCard, 20000) << sorted;
        EXPECT_EQ(rowCount(), total.transferred) << sorted;
        EXPECT_EQ(dm().largestValue("select count(distinct pkno || cast(gtarih as varchar(30))) "
                                    "from gircik"),
                  total.transferred)
            << sorted;
        QStringList logged = loggedLines();
        EXPECT_EQ(logged.size(), 20000) << sorted;
        logged.sort();
        lines.sort();
        EXPECT_TRUE(logged == lines) << sorted;
    }
}
