#include "ImportFixture.h"

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "support/RunDays.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace terminals;

namespace {

const QString D = "01.03.2024";
const QString D2 = "02.03.2024";

// Persons 00001 and 00003 in group 1 (terminal T1, no shift windows), 00002 in group 2 (night
// window 20:00-06:00 turning at 06:00, any terminal); 00004 to 00007 each in a group with the
// same night window as its window 2 to 5. Special cards: 90001 hourly leave with
// a 2-minute gap limit and 60 minutes at most, 90002 whole-day leave of 8 hours, 90003 moves to
// department 5, 90004 hourly leave without limits.
class ImportTest : public ::testing::Test, public ImportFixture {
protected:
    ImportTest() {
        addGroup(1, "T1");
        addGroup(2, "", 20 * 60, 30 * 60, 6 * 60);
        addPerson("00001", 1);
        addPerson("00002", 2);
        addPerson("00003", 1);
        for (int window = 2; window <= 5; ++window) {
            addGroup(window + 1, "", 20 * 60, 30 * 60, 6 * 60, window);
            addPerson(QString::asprintf("%05d", window + 2), window + 1);
        }
        addLeaveCard("90001", "S", 2, 60);
        addLeaveCard("90002", "T", 0, 480);
        addDepartmentCard("90003", 5);
        addLeaveCard("90004", "S", 0, 0);
    }
};

struct Expected {
    ImportCounters counters;
    QStringList rejected; // reason "|" value
    QStringList pairs;    // pkno gtarih gsaat gdakika ctarih csaat cdakika mkod bolum
    QStringList
        leaves; // pkno tarih bas basdak bit bitdak suresaat suredak ebalan tip mazeret otocik
};

struct Case {
    const char* name;
    bool keyMode;
    QStringList lines;
    Expected expected;
};

QStringList reasons(const ImportResult& r) {
    QStringList out;
    for (const RejectedLine& l : r.rejected)
        out << l.reason + "|" + l.value;
    return out;
}

ImportCounters counters(int transferred, int undefined = 0, int dateTime = 0, int repeated = 0,
                        int terminal = 0, int special = 0) {
    return {transferred, undefined, dateTime, repeated, terminal, special};
}

// The case's lines, or the file given (written from them).
void check(ImportTest& t, const Case& c, const QString& file = {}) {
    const ImportResult r =
        file.isEmpty() ? t.import(c.lines, c.keyMode) : t.importFile(file, c.keyMode);
    EXPECT_EQ(r.outcome, ImportOutcome::Completed) << c.name;
    EXPECT_EQ(r.counters, c.expected.counters) << c.name;
    EXPECT_EQ(reasons(r), c.expected.rejected) << c.name;
    EXPECT_EQ(t.pairs(), c.expected.pairs) << c.name;
    EXPECT_EQ(t.leaves(), c.expected.leaves) << c.name;
}

} // namespace

TEST_F(ImportTest, LinesAreCheckedInOrderAndEachRejectionIsCounted) {
    check(*this, {"rejections",
                  false,
                  {
                      Line("00001", D, "25:00"),
                      Line("00001", D, "0a:00"),
                      Line("00001", "31.02.2024", "08:00"),
                      Line("00001", "31.02.2024", "08:x0"),
                      Line("     ", D, "08:00"),
                      Line("00099", D, "08:00"),
                      Line("00001", D, "08:00", "1", "T9"),
                      "00001",
                      "   ",
                      "",
                      Line("00001", D, "08:00"),
                  },
                  {counters(1, 2, 5, 0, 1),
                   {"Geçersiz Saat|25:00", "Geçersiz Saat|0a:00", "Geçersiz Tarih|31.02.2024",
                    "Geçersiz Saat|08:x0", "Tanımsız Kart|     ", "Tanımsız Kart|00099",
                    "Geçersiz Terminal|T9", "Geçersiz Saat|:"},
                   {"00001 01.03 08:00 480 - - - T1 -"},
                   {}}});
}

// Dates outside the years the terminals can deliver, and a terminal code with a byte that
// Windows-1254 leaves undefined, are rejected line by line; the run goes on.
TEST_F(ImportTest, LinesNoTerminalCanHaveWrittenAreRejected) {
    // Stands for a byte the code page leaves undefined, which no text is written as.
    const QString undefined = QStringLiteral("T~");
    const Case c{
        "years and undefined bytes",
        true,
        {
            Line("00001", "01.03.0001", "08:00"),
            Line("00001", "01.03.0099", "08:00"),
            Line("00001", "01.03.1950", "08:00"),
            Line("00001", "01.03.2100", "08:00"),
            Line("00001", "01.03.9999", "08:00"),
            Line("00002", "01.03.1951", "08:00", "1", undefined),
            Line("00002", "01.03.1951", "08:00"),
            Line("00001", "01.03.2099", "08:00"),
        },
        {counters(2, 0, 5, 0, 1),
         {"Geçersiz Tarih|01.03.0001", "Geçersiz Tarih|01.03.0099", "Geçersiz Tarih|01.03.1950",
          "Geçersiz Tarih|01.03.2100", "Geçersiz Tarih|01.03.9999",
          QStringLiteral("Geçersiz Terminal|T") + QChar(QChar::ReplacementCharacter)},
         {"00002 01.03 08:00 480 - - - T1 -", "00001 01.03 08:00 480 - - - T1 -"},
         {}}};
    const QString file = writeFile(c.lines);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll().replace("T~", "T\x81");
    f.seek(0);
    f.write(bytes);
    f.close();
    check(*this, c, file);
}

TEST_F(ImportTest, KeyModePairs) {
    const Case cases[] = {
        {"an exit closes the entry; a second exit within the tolerance is a repetition",
         true,
         {Line("00001", D, "08:00", "1"), Line("00001", D, "17:02", "2"),
          Line("00001", D, "17:04", "2")},
         {counters(2, 0, 0, 1),
          {"Kart Tekrarı|17:04"},
          {"00001 01.03 08:00 480 01.03 17:02 1022 T1 -"},
          {}}},
        {"an exit without an open entry makes an exit-only row that a later entry completes",
         true,
         {Line("00001", D, "17:00", "2"), Line("00001", D, "08:00", "1")},
         {counters(2), {}, {"00001 01.03 08:00 480 01.03 17:00 1020 T1 -"}, {}}},
        {"an entry after the exit-only row's exit starts a row of its own",
         true,
         {Line("00001", D, "08:00", "2"), Line("00001", D, "09:00", "1")},
         {counters(2),
          {},
          {"00001 - - - 01.03 08:00 480 T1 -", "00001 01.03 09:00 540 - - - T1 -"},
          {}}},
        {"an exit closes the open entry of the day before",
         true,
         {Line("00002", D, "22:00", "1"), Line("00002", D2, "07:00", "2")},
         {counters(2), {}, {"00002 01.03 22:00 1320 02.03 07:00 420 T1 -"}, {}}},
    };
    for (const Case& c : cases) {
        dm().exec("delete from gircik");
        check(*this, c);
    }
}

// The pair writes travel to the database as text: letters of the code page, a person number of
// full length and an exit that completes a row must arrive as they stand.
TEST_F(ImportTest, PersonAndTerminalCodesKeepTheLettersOfTheCodePage) {
    addPerson("ŞĞİ9Ç", 2);
    const Case c{
        "",
        true,
        {Line("ŞĞİ9Ç", D, "08:00", "1", "ÖÜı7"), Line("ŞĞİ9Ç", D, "17:00", "2", "ç"),
         Line("ŞĞİ9Ç", D, "18:00", "2", "")},
        {counters(3),
         {},
         {"ŞĞİ9Ç 01.03 08:00 480 01.03 17:00 1020 ÖÜı7 -", "ŞĞİ9Ç - - - 01.03 18:00 1080  -"},
         {}}};
    check(*this, c);
}

// The import keeps the rows of its persons in memory between batches. A row another program
// completed meanwhile keeps what that program wrote, and the line starts a row of its own.
TEST_F(ImportTest, ARowCompletedByAnotherProgramDuringTheRunIsNotOverwritten) {
    ImportOptions o;
    o.type = type;
    o.file = writeFile({Line("00001", D, "08:00", "1"), Line("00003", D, "08:00", "1"),
                        Line("00001", D, "17:00", "2")});
    o.keyMode = true;
    o.batchLines = 1;
    ImportObserver observer;
    observer.progress = [&](qint64 line, qint64) {
        if (line != 2)
            return;
        TDmod other;
        other.connect(path());
        other.exec("update gircik set ctarih=?, cdakika=720, csaat='12:00' where pkno='00001'",
                   {QDate(2024, 3, 1)});
    };
    EXPECT_EQ(TransactionImport(dm()).run(o, observer).outcome, ImportOutcome::Completed);
    EXPECT_EQ(pairs(), QStringList({"00001 01.03 08:00 480 01.03 12:00 720 T1 -",
                                    "00003 01.03 08:00 480 - - - T1 -",
                                    "00001 - - - 01.03 17:00 1020 T1 -"}));
}

TEST_F(ImportTest, RowsDecidePairs) {
    const Case cases[] = {
        {"a day shift closes on the same day",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "17:00")},
         {counters(2), {}, {"00001 01.03 08:00 480 01.03 17:00 1020 T1 -"}, {}}},
        {"a night shift closes before the cut-off of the next morning",
         false,
         {Line("00002", D, "22:00"), Line("00002", D2, "05:50")},
         {counters(2), {}, {"00002 01.03 22:00 1320 02.03 05:50 350 T1 -"}, {}}},
        {"after the cut-off the morning line is a new entry",
         false,
         {Line("00002", D, "22:00"), Line("00002", D2, "06:30")},
         {counters(2),
          {},
          {"00002 01.03 22:00 1320 - - - T1 -", "00002 02.03 06:30 390 - - - T1 -"},
          {}}},
        {"the night window as window 2 has its cut-off too",
         false,
         {Line("00004", D, "22:00"), Line("00004", D2, "05:50")},
         {counters(2), {}, {"00004 01.03 22:00 1320 02.03 05:50 350 T1 -"}, {}}},
        {"the night window as window 3 has its cut-off too",
         false,
         {Line("00005", D, "22:00"), Line("00005", D2, "05:50")},
         {counters(2), {}, {"00005 01.03 22:00 1320 02.03 05:50 350 T1 -"}, {}}},
        {"the night window as window 4 has its cut-off too",
         false,
         {Line("00006", D, "22:00"), Line("00006", D2, "05:50")},
         {counters(2), {}, {"00006 01.03 22:00 1320 02.03 05:50 350 T1 -"}, {}}},
        {"the night window as window 5 has its cut-off too",
         false,
         {Line("00007", D, "22:00"), Line("00007", D2, "05:50")},
         {counters(2), {}, {"00007 01.03 22:00 1320 02.03 05:50 350 T1 -"}, {}}},
        {"after the cut-off of window 5 the morning line is a new entry",
         false,
         {Line("00007", D, "22:00"), Line("00007", D2, "06:30")},
         {counters(2),
          {},
          {"00007 01.03 22:00 1320 - - - T1 -", "00007 02.03 06:30 390 - - - T1 -"},
          {}}},
        {"a second line within the tolerance is a repetition and clears the last card",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "08:03"), Line("90004", D, "08:04")},
         {counters(1, 0, 0, 1, 0, 1),
          {"Kart Tekrarı|08:03", "Geçersiz M. Kartı|90004"},
          {"00001 01.03 08:00 480 - - - T1 -"},
          {}}},
        {"a line exactly the tolerance after the entry is a repetition",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "08:05")},
         {counters(1, 0, 0, 1), {"Kart Tekrarı|08:05"}, {"00001 01.03 08:00 480 - - - T1 -"}, {}}},
        {"a line one minute past the tolerance closes the pair",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "08:06")},
         {counters(2), {}, {"00001 01.03 08:00 480 01.03 08:06 486 T1 -"}, {}}},
        {"lines exactly the tolerance before and after the exit are repetitions",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "17:00"), Line("00001", D, "16:55"),
          Line("00001", D, "17:05")},
         {counters(2, 0, 0, 2),
          {"Kart Tekrarı|16:55", "Kart Tekrarı|17:05"},
          {"00001 01.03 08:00 480 01.03 17:00 1020 T1 -"},
          {}}},
        {"a line one minute past the tolerance after the exit opens a new row",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "17:00"), Line("00001", D, "17:06")},
         {counters(3),
          {},
          {"00001 01.03 08:00 480 01.03 17:00 1020 T1 -", "00001 01.03 17:06 1026 - - - T1 -"},
          {}}},
        {"a third line after a completed pair opens a new row",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "12:00"), Line("00001", D, "13:00"),
          Line("00001", D, "17:00")},
         {counters(4),
          {},
          {"00001 01.03 08:00 480 01.03 12:00 720 T1 -",
           "00001 01.03 13:00 780 01.03 17:00 1020 T1 -"},
          {}}},
    };
    for (const Case& c : cases) {
        dm().exec("delete from gircik");
        check(*this, c);
    }
}

TEST_F(ImportTest, TimesAreRemappedByKindAndDuplicatesUseTheRemappedTime) {
    const auto narrowBands = [this] {
        addBand(7 * 60 + 45, 8 * 60 + 15, 8 * 60, 8 * 60 + 1, "G");     // 07:45-08:15 → 08:00
        addBand(16 * 60 + 55, 17 * 60 + 20, 17 * 60, 17 * 60 + 1, "C"); // 16:55-17:20 → 17:00
        addBand(6 * 60, 7 * 60, 6 * 60 + 40, 7 * 60 + 10, "G");         // 06:00-07:00 → spread
    };
    // 16:00-18:00 → 17:05 + t mod 30: an exit lands inside the band again and is moved twice.
    const auto wideExitBand = [this] { addBand(16 * 60, 18 * 60, 17 * 60 + 5, 17 * 60 + 35, "C"); };
    const std::pair<std::function<void()>, Case> cases[] = {
        {narrowBands,
         {"bands",
          false,
          {Line("00001", D, "07:52"), Line("00001", D, "08:03"), Line("00001", D, "17:10"),
           Line("00003", D, "06:10")},
          {counters(3, 0, 0, 1),
           {"Kart Tekrarı|08:03"},
           {"00001 01.03 08:00 480 01.03 17:00 1020 T1 -",
            // 370 → 400 + 370 mod 30
            "00003 01.03 06:50 410 - - - T1 -"},
           {}}}},
        {wideExitBand,
         {"an exit inside a wide exit band is re-mapped twice; an entry not at all",
          false,
          // 16:10 → 17:05 + 10 = 17:15, inside the band again → 17:05 + 15 = 17:20.
          {Line("00001", D, "08:00"), Line("00001", D, "16:10"), Line("00003", D, "16:10")},
          {counters(3),
           {},
           {"00001 01.03 08:00 480 01.03 17:20 1040 T1 -", "00003 01.03 16:10 970 - - - T1 -"},
           {}}}},
    };
    for (const auto& [bands, c] : cases) {
        dm().exec("delete from gircik");
        dm().exec("delete from saatyuv");
        bands();
        check(*this, c);
    }
}

TEST_F(ImportTest, SpecialCards) {
    const Case cases[] = {
        {"a special card as the first line is refused",
         false,
         {Line("90001", D, "08:00")},
         {counters(0, 0, 0, 0, 0, 1), {"Geçersiz M. Kartı|90001"}, {}, {}}},
        {"a card read later than its gap limit is a repetition",
         false,
         {Line("00001", D, "10:00"), Line("90001", D, "10:03")},
         {counters(1, 0, 0, 1),
          {"M. Kartı Süre Aşımı|10:03"},
          {"00001 01.03 10:00 600 - - - T1 -"},
          {}}},
        {"a department card after a line that created a row marks that row",
         false,
         {Line("00001", D, "08:00"), Line("90003", D, "08:01")},
         {counters(2), {}, {"00001 01.03 08:00 480 - - - T1 5"}, {}}},
        {"a department card after a line that completed a row is refused",
         false,
         {Line("00001", D, "08:00"), Line("00001", D, "17:00"), Line("90003", D, "17:01")},
         {counters(2, 0, 0, 0, 0, 1),
          {"Geçersiz M. Kartı|90003"},
          {"00001 01.03 08:00 480 01.03 17:00 1020 T1 -"},
          {}}},
        {"a whole-day card books its length and replaces the day's leave",
         false,
         {Line("00001", D, "08:00"), Line("90002", D, "08:01"), Line("00001", D, "12:00"),
          Line("90002", D, "12:01")},
         {counters(4),
          {},
          {"00001 01.03 08:00 480 01.03 12:00 720 T1 -"},
          {"00001 01.03 - - - - 08:00 480 7 Ücretli Hasta -"}}},
        {"rows decide: an hourly card opens a leave and the next one closes it",
         false,
         {Line("00001", D, "10:00"), Line("90004", D, "10:01"), Line("00001", D, "10:40"),
          Line("90004", D, "10:41")},
         {counters(4),
          {},
          {"00001 01.03 10:00 600 01.03 10:40 640 T1 -"},
          {"00001 01.03 10:01 601 10:41 641 - - 7 Ücretli Hasta -1"}}},
        {"an hourly card within the tolerance of the open leave's start is a repetition",
         false,
         {Line("00001", D, "10:00"), Line("90004", D, "10:01"), Line("90004", D, "10:03")},
         {counters(2, 0, 0, 1),
          {"Kart Tekrarı (M)|10:03"},
          {"00001 01.03 10:00 600 - - - T1 -"},
          {"00001 01.03 10:01 601 - - - - 7 Ücretli Hasta -1"}}},
        {"an hourly card within the tolerance of the closed leave's end is a repetition",
         false,
         {Line("00001", D, "10:00"), Line("90004", D, "10:01"), Line("00001", D, "10:40"),
          Line("90004", D, "10:41"), Line("90004", D, "10:43")},
         {counters(4, 0, 0, 1),
          {"Kart Tekrarı (M)|10:43"},
          {"00001 01.03 10:00 600 01.03 10:40 640 T1 -"},
          {"00001 01.03 10:01 601 10:41 641 - - 7 Ücretli Hasta -1"}}},
        {"key mode: an entry-key card opens a leave with its planned end, an exit-key card "
         "closes an open one",
         true,
         {Line("00001", D, "10:00", "2"), Line("90001", D, "10:01", "1"),
          Line("00003", D, "10:00", "2"), Line("90004", D, "10:01", "1"),
          Line("00003", D, "10:30", "1"), Line("90004", D, "10:31", "2")},
         {counters(6),
          {},
          {"00001 - - - 01.03 10:00 600 T1 -", "00003 - - - 01.03 10:00 600 T1 -",
           "00003 01.03 10:30 630 - - - T1 -"},
          {"00001 01.03 10:01 601 11:01 661 - - 7 Ücretli Hasta -1",
           "00003 01.03 10:01 601 10:31 631 - - 7 Ücretli Hasta -1"}}},
        {"key mode: an exit-key card without an open leave ends one whose start a later "
         "entry-key card gives",
         true,
         {Line("00001", D, "10:00", "2"), Line("90004", D, "10:01", "2"),
          Line("00001", D, "09:00", "1"), Line("90004", D, "09:01", "1")},
         {counters(4),
          {},
          {"00001 01.03 09:00 540 01.03 10:00 600 T1 -"},
          {"00001 01.03 09:01 541 10:01 601 - - 7 Ücretli Hasta -1"}}},
    };
    for (const Case& c : cases) {
        dm().exec("delete from gircik");
        dm().exec("delete from ozelizin");
        check(*this, c);
    }
}

TEST_F(ImportTest, WithoutKeyModeALeaveWithAnEndAndNoStartReceivesItsStart) {
    // An exit-key card in key mode leaves a leave that has only its end.
    import({Line("00001", D, "10:00", "2"), Line("90004", D, "10:01", "2")}, true);
    check(*this, {"start given without key mode",
                  false,
                  {Line("00001", D, "09:00"), Line("90004", D, "09:01")},
                  {counters(2),
                   {},
                   {"00001 01.03 09:00 540 01.03 10:00 600 T1 -"},
                   {"00001 01.03 09:01 541 10:01 601 - - 7 Ücretli Hasta -1"}}});
}

TEST_F(ImportTest, ACompleteRunWritesTheLogsLoadedDateAndEmptiesTheFile) {
    const QString file = writeFile({Line("00001", D, "08:00"), Line("00099", D, "08:00")});
    const RunDays run;
    const ImportResult r = importFile(file, false);
    EXPECT_EQ(r.counters, counters(1, 1));
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_FALSE(Settings().value("Transfer/LoadedDate").toString().isEmpty());

    QFile monthly(run.existing([](const QDate& d) { return MonthlyErrorFile(d); }));
    ASSERT_TRUE(monthly.open(QIODevice::ReadOnly));
    const QStringList errorLines = QString::fromLatin1(monthly.readAll()).split("\r\n");
    EXPECT_TRUE(errorLines[0].startsWith("*********************************  "));
    EXPECT_EQ(errorLines[1], Line("00099", D, "08:00"));
    EXPECT_TRUE(QFile::exists(run.existing(
        [](const QDate& d) { return ProgramPath(QString("Temp/ER%1.Err").arg(d.year())); })));
    QFile transfer(run.existing(
        [](const QDate& d) { return ProgramPath("Temp/TR" + d.toString("MMyyyy") + ".Tnf"); }));
    ASSERT_TRUE(transfer.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(transfer.readAll()).split("\r\n")[1], Line("00001", D, "08:00"));
    // The logs hold card numbers and times of persons: readable by their owner alone.
    for (const QFile* log : {&monthly, &transfer})
        EXPECT_EQ(log->permissions() & 0x0077, QFileDevice::Permissions())
            << log->fileName().toStdString();
}

TEST_F(ImportTest, AFileOfBlankLinesOnlyWritesLoadedDateAndEmptiesTheFile) {
    const QString file = writeFile({"", "   ", ""});
    const ImportResult r = importFile(file, false);
    EXPECT_EQ(r.outcome, ImportOutcome::Completed);
    EXPECT_EQ(r.counters, ImportCounters{});
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_FALSE(Settings().value("Transfer/LoadedDate").toString().isEmpty());
    EXPECT_TRUE(QDir(ProgramPath("Temp")).entryList({"ER*", "TR*"}, QDir::Files).isEmpty());
}

TEST_F(ImportTest, AMissingFileImportsNothing) {
    EXPECT_EQ(importFile(QDir(folder()).filePath("yok.txt"), false).outcome,
              ImportOutcome::FileMissing);
}
