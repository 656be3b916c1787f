/*
 * Checks the fixed-column transfer file writer end to end. FixedColumnLine and DecimalHours are
 * tested on their own. For the other tests, TransferData builds persons with a March 2030 wage
 * row, ticks item rows, calls WriteTransferFile and reads back the bytes of the output. The
 * settings file in the temporary folder starts absent, so the default layout applies until a test
 * writes keys to it. Each transfer reads that file again, together with the items list it is
 * given.
 */
#include "personnel/PersonnelFixture.h"

#include "common/IniFile.h"
#include "common/Win1254.h"
#include "transfer/LogoTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using namespace transfer;

namespace {

const QDate kMarch1(2030, 3, 1);
const QDate kMarch31(2030, 3, 31);

// Three CRLF-ended lines that start every written file; a run in which no person matches yields
// exactly these bytes.
const QByteArray kHeader = "#Logo Data Transfer File#\r\n#Type PUANTAJ.DEF#\r\n\r\n";

// One payroll field "Normal Çalışma"; persons with a wage row of March 2030.
struct TransferData {
    PersonnelFixture f;
    QTemporaryDir dir;
    // Number of the payroll field; its wage columns are named SAAT<code> and GUN<code>, as wage()
    // builds them.
    int code = 0;
    QString ini = dir.filePath("LogoWin.ini");
    QString out = dir.filePath("Bordro.ltx");

    TransferData() { code = f.addPayrollFields({{"Normal Çalışma", "NÇ"}})[0]; }

    void person(const QString& card, const QString& registry, const QString& account,
                const QString& name, const QString& surname, QVariantMap wage,
                const QDate& start = kMarch1, const QDate& end = kMarch31) {
        f.addPerson(card, name, surname);
        // The person line takes its registry number and its three account parts from these two
        // columns.
        f.dm().exec("update KIMLIK set SICILNO = ?, BHNO = ? where PKNO = ?",
                    {registry, account, card});
        f.addWageRow(card, start, end, wage);
    }
    QVariantMap wage(const QString& time, double days) {
        const QString k = QString::number(code);
        // NCGUN is 26 for every person, and the three 26 values near the end of a person line stay
        // 26 even when the field's days are 1.
        return {{"NCGUN", 26.0}, {"SAAT" + k, time}, {"GUN" + k, days}};
    }
    // Row 1 (the field) ticked under both, "Devamsızlık" only under "St".
    QList<TransferItem> items() {
        QList<TransferItem> list = TransferItems(f.dm());
        list[0].days = list[0].time = true;
        list[0].code = "N1";
        list[1].time = true;
        list[1].code = "D1";
        return list;
    }
    QByteArray run(bool classic, const TransferFilter& filter = everyone(),
                   QList<TransferItem> chosen = {}) {
        TransferScreen screen;
        screen.classicTime = classic;
        // An empty chosen list falls back to items(), so a test that wants nothing ticked passes
        // the unticked TransferItems list instead.
        WriteTransferFile(f.dm(), filter, screen, chosen.isEmpty() ? items() : chosen, ini, out);
        QFile file(out);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Covers exactly March 2030 and sets no card bounds; a person is written only when its wage
    // row has this same period, as the day-shorter row of card 00002 shows.
    static TransferFilter everyone() {
        TransferFilter filter;
        filter.start = kMarch1;
        filter.end = kMarch31;
        return filter;
    }
};

QByteArray lines(const QStringList& texts) {
    QByteArray bytes;
    for (const QString& t : texts)
        bytes += ToWin1254(t) + "\r\n";
    return bytes;
}

} // namespace

TEST(LogoTransfer, FixedColumnLinePlacesCutsAndPads) {
    // Fields are text, position and width: "ABCDEFG" at 3 with width 4 becomes "ABCD", gaps are
    // blanks, and "x" at 8 is padded to its width of 3.
    EXPECT_EQ(FixedColumnLine({{"@1", 0, 2}, {"ABCDEFG", 3, 4}, {"x", 8, 3}}), "@1 ABCD x  ");
    EXPECT_EQ(FixedColumnLine({{"@2", 0, 2}, {"", 3, 2}}), "@2   ");
    // A field past the last field's end is cut at the line's end.
    EXPECT_EQ(FixedColumnLine({{"@1", 0, 2}, {"LONGER", 3, 6}, {"z", 4, 1}}), "@1 Lz");
    // Positions and widths of a settings file edited by hand: the line stops at its longest
    // length, and no position runs past the range of the numbers.
    const QString blanks(kLongestTransferLine, ' ');
    // The expected line ends where the last field ends. Here INT_MAX, and the width of 1500000000
    // below, are held to kLongestTransferLine. INT_MIN plus INT_MAX ends at -1, so that line is
    // empty. A field starting at -1 loses its first character and overwrites "@1".
    EXPECT_EQ(FixedColumnLine({{"@1", 0, 2}, {"x", INT_MAX, 6}}), "@1" + blanks.mid(2));
    EXPECT_EQ(FixedColumnLine({{"@1", 0, 2}, {"x", 3, 1500000000}}), "@1 x" + blanks.mid(4));
    EXPECT_EQ(FixedColumnLine({{"@1", 0, 2}, {"abc", INT_MIN, INT_MAX}}), "");
    EXPECT_EQ(FixedColumnLine({{"@1", 0, 2}, {"abc", -1, 3}}), "bc");
}

TEST(LogoTransfer, DecimalHours) {
    // Hours and minutes become decimal hours with a comma: 173:20 is 173 + 20/60 = 173,33 under
    // "0.##", "00.00" keeps two digits on both sides, empty or unreadable text gives 0, and an
    // empty format writes 8 for 08:00.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"07:30", "0.##", "7,5"},    {"173:20", "0.##", "173,33"},
        {"07:30", "00.00", "07,50"}, {"00:00", "0.##", "0"},
        {"", "0.##", "0"},           {"abc", "0.##", "0"},
        {"-01:30", "0.##", "-1,5"},  {"08:00", "", "8"},
    };
    for (const auto& [text, format, expected] : cases)
        EXPECT_EQ(DecimalHours(text, format), expected) << text << " " << format;
}

TEST(LogoTransfer, FileIsByteExactWithTheDefaultLayoutInBothTimeFormats) {
    TransferData d;
    d.person("00001", "123456789012", "001002003", "Ali", "Yılmaz", d.wage("173:20", 26));
    // Under the default layout the account 001002003 is written as 003 and 002 near the start and
    // 001 after the surname, and the 12-digit registry is cut to its first 10 digits.
    const QString person =
        "@1  003    002    1234567890 Ali                  Yılmaz               001    26     "
        "26     26    ";
    ASSERT_EQ(person.size(), 98);
    const QString decimalItem =
        "@2  1      26                   173,33                                    N1    ";
    const QString classicItem =
        "@2  1      26                   173:20                                    N1    ";
    // The absence row has no value in the wage row, so both of its columns read 0 even though only
    // its time is ticked.
    const QString absenceItem =
        "@2  1      0                    0                                         D1    ";
    ASSERT_EQ(decimalItem.size(), 80);
    // The two runs differ only in the time column: decimal hours when classicTime is false, the
    // stored text when true.
    EXPECT_EQ(d.run(false), kHeader + lines({person, decimalItem, absenceItem}));
    EXPECT_EQ(d.run(true), kHeader + lines({person, classicItem, absenceItem}));
}

TEST(LogoTransfer, AccountPartsPeriodAndCardRangeDecideWhatIsWritten) {
    TransferData d;
    d.person("00001", "S1", "00100", "Ali", "Can", d.wage("08:00", 1)); // short account
    d.person("00002", "S2", "111222333", "Veli", "Can", d.wage("08:00", 1), kMarch1,
             kMarch31.addDays(-1)); // period differs by a day
    d.person("10000", "S3", "", "Can", "Can", d.wage("08:00", 1));
    const QList<TransferItem> none = TransferItems(d.f.dm());
    const QByteArray all = d.run(false, TransferData::everyone(), none);
    // The account 00100 is cut from its start into three-character parts "001", "00" and "", which
    // land in the columns that held 001, 002 and 003 above. Card 10000 has no account and leaves
    // all three blank. Card 00002 is missing because its period ends a day early.
    EXPECT_EQ(all, kHeader + lines({"@1  " + QString(7, ' ') + "00" + QString(5, ' ') + "S1" +
                                        QString(9, ' ') + "Ali" + QString(18, ' ') + "Can" +
                                        QString(18, ' ') + "001    26     26     26    ",
                                    "@1" + QString(16, ' ') + "S3" + QString(9, ' ') + "Can" +
                                        QString(18, ' ') + "Can" + QString(25, ' ') +
                                        "26     26     26    "}));
    struct Case {
        const char* from;
        const char* to;
        int persons;
    };
    // Compared as text; one bound alone is an upper bound.
    const Case cases[] = {{"9", "", 2}, {"", "00001", 1}, {"00002", "99999", 1}, {"", "", 2}};
    for (const Case& c : cases) {
        TransferFilter filter = TransferData::everyone();
        filter.cardFrom = c.from;
        filter.cardTo = c.to;
        const QByteArray file = d.run(false, filter, none);
        EXPECT_EQ(file.count("@1"), c.persons) << c.from << "-" << c.to;
    }
    TransferFilter nobody = TransferData::everyone();
    nobody.start = kMarch1.addDays(1);
    // A start one day later matches no wage row, so only the header is written.
    EXPECT_EQ(d.run(false, nobody, none), kHeader);
}

TEST(LogoTransfer, LayoutKeysAreReadAtEachTransfer) {
    TransferData d;
    d.person("00001", "S1", "001002003", "Ali", "Can", d.wage("08:00", 1));
    QList<TransferItem> items = d.items();
    items[1].time = false;
    const auto itemLine = [&] {
        // Index 4 is the first item line: three header lines and the person line come before it,
        // and item row 2 is now unticked so it gives no line.
        return d.run(false, TransferData::everyone(), items).split('\n')[4];
    };
    EXPECT_EQ(itemLine().size(), 81); // 80 and CR
    ASSERT_TRUE(IniFile::write(d.ini, "Screen", "nrStart", "70"));
    ASSERT_TRUE(IniFile::write(d.ini, "Screen", "nrCount", "4"));
    // The keys nrStart 70 and nrCount 4 put the code "N1  " at columns 70 to 73, so the line ends
    // at 74 instead of 80. The same TransferData sees the new keys with no other call.
    EXPECT_EQ(itemLine(),
              QByteArray("@2  1      1                    8") + QByteArray(37, ' ') + "N1  \r");
}

TEST(LogoTransfer, SettingsKeepRowsAndOtherKeys) {
    TransferData d;
    // A key the save does not write must survive it.
    ASSERT_TRUE(IniFile::write(d.ini, "Screen", "nrStart", "70"));
    TransferScreen screen;
    screen.fileName = "C:\\Logo\\Bordro.ltx";
    screen.classicTime = true;
    screen.timeFormat = "00.00";
    ASSERT_TRUE(SaveTransferSettings(d.ini, screen, d.items()));
    IniFile ini(d.ini);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Screen", "nrStart"), "70");
    EXPECT_EQ(ini.value("Screen", "BKod0"), "Kod");
    // Item flags are saved as "X" or empty, under keys numbered from 1 for the first item.
    EXPECT_EQ(ini.value("Screen", "BGun1"), "X");
    EXPECT_EQ(ini.value("Screen", "BGun2"), "");
    EXPECT_EQ(ini.value("Screen", "BSaat2"), "X");
    TransferScreen read;
    QList<TransferItem> items = TransferItems(d.f.dm());
    // Reading back fills the screen and matches the freshly built items by row, restoring ticks
    // and codes; the list keeps its 5 rows from the database.
    ReadTransferSettings(ini, read, items);
    EXPECT_EQ(read.fileName, screen.fileName);
    EXPECT_TRUE(read.classicTime);
    EXPECT_EQ(read.timeFormat, "00.00");
    EXPECT_EQ(items[0].code, "N1");
    EXPECT_TRUE(items[0].days && items[0].time);
    EXPECT_TRUE(!items[1].days && items[1].time);
    EXPECT_EQ(items.size(), 5);
    EXPECT_EQ(items[4].caption, "Erken Çıkma");
}

TEST(LogoTransfer, UnwritableFileIsReportedAndNothingIsLeft) {
    TransferData d;
    TransferScreen screen;
    const QString blocked = d.dir.filePath("missing/Bordro.ltx");
    EXPECT_THROW(
        WriteTransferFile(d.f.dm(), TransferData::everyone(), screen, d.items(), d.ini, blocked),
        std::runtime_error);
    // A failed write must not leave a partial file behind.
    EXPECT_FALSE(QFile::exists(blocked));
}
