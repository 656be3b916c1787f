/*
 * Tests payroll rules directly against the PersonnelFixture database: raises and their preview,
 * payments and the payment page built from a wage row, carrying remainders into the next period,
 * and service length text and file. PayData adds persons with MAAS, EMAAS and GRUP set and reads
 * the three salary columns back. Each case can then compare MAAS, EMAAS and NSUCRET with
 * expectSalary.
 */
#include "personnel/PersonnelFixture.h"

#include "payroll/Payments.h"
#include "payroll/Raise.h"
#include "payroll/ServiceLength.h"
#include "personnel/PersonBrowser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace payroll;

namespace {

const QDate kMarch1(2030, 3, 1);
const QDate kMarch31(2030, 3, 31);
const QDate kApril1(2030, 4, 1);
const QDate kApril30(2030, 4, 30);

struct Salary {
    // The KIMLIK columns a raise may change; a null QVariant stands for an empty column.
    QVariant maas, emaas, nsucret;
};

struct PayData {
    PersonnelFixture f;

    void person(const QString& card, const QVariant& maas, const QVariant& emaas = {},
                int group = 1, const QDate& leftOn = {}) {
        // A valid leftOn date marks a leaver, whom raises skip and the service length file still
        // lists.
        f.addPerson(card, "Ad" + card, "Soyad", leftOn);
        f.dm().exec("update KIMLIK set MAAS = ?, EMAAS = ?, GRUP = ? where PKNO = ?",
                    {maas, emaas, group, card});
    }
    Salary salary(const QString& card) {
        const db::Rows r =
            f.dm().select("select MAAS, EMAAS, NSUCRET from KIMLIK where PKNO = ?", {card});
        return {r.value(0, 0), r.value(0, 1), r.value(0, 2)};
    }
};

// The stored value of a decimal text: what the raise writes.
QVariant text(const char* decimal) {
    // The raise stores a double, so the expected NSUCRET text is compared as that double.
    return QString(decimal).toDouble();
}

void expectSalary(const Salary& actual, const Salary& expected, const QString& what) {
    const auto same = [](const QVariant& a, const QVariant& b) {
        // Two nulls match, a null never matches a value, and values match only by exact double
        // equality.
        return a.isNull() == b.isNull() && (a.isNull() || a.toDouble() == b.toDouble());
    };
    EXPECT_TRUE(same(actual.maas, expected.maas)) << what.toStdString() << " MAAS";
    EXPECT_TRUE(same(actual.emaas, expected.emaas)) << what.toStdString() << " EMAAS";
    EXPECT_TRUE(same(actual.nsucret, expected.nsucret))
        << what.toStdString() << " NSUCRET " << actual.nsucret.toString().toStdString();
}

} // namespace

TEST(Raise, RateOrRecomputeOnEverySalaryCase) {
    struct Case {
        const char* what;
        QVariant maas, emaas;
        int group;
        const char* rate;
        Salary expected;
        int notes;
    };
    // A raise writes the new salary to MAAS and the old one to EMAAS, and NSUCRET is MAAS divided
    // by 225 here: 1100 / 4.8888888888888 and 1000 / 4.4444444444444. Rate 000 keeps MAAS and a
    // positive EMAAS, but empties an EMAAS of 0. A salary of 0 or none empties all three yet still
    // counts the person. A group without working time leaves NSUCRET empty and adds one note.
    const Case cases[] = {
        {"010 on 1000", 1000.0, {}, 1, "010", {1100.0, 1000.0, text("4.8888888888888")}, 0},
        {"000 on 1000", 1000.0, {}, 1, "000", {1000.0, {}, text("4.4444444444444")}, 0},
        {"000 keeps a positive EMAAS",
         1000.0,
         900.0,
         1,
         "000",
         {1000.0, 900.0, text("4.4444444444444")},
         0},
        {"000 empties an EMAAS of 0",
         1000.0,
         0.0,
         1,
         "000",
         {1000.0, {}, text("4.4444444444444")},
         0},
        {"salary 0", 0.0, 900.0, 1, "010", {{}, {}, {}}, 0},
        {"salary empty", {}, 900.0, 1, "010", {{}, {}, {}}, 0},
        {"group with no working time", 1000.0, {}, 2, "010", {1100.0, 1000.0, {}}, 1},
        {"no group", 1000.0, {}, 0, "010", {1100.0, 1000.0, {}}, 1},
    };
    for (const Case& c : cases) {
        PayData d;
        d.person("00001", c.maas, c.emaas, c.group);
        RaiseSelection all;
        // RaiseRate takes the three-digit text; the next tests pass the rate 10 as a number.
        const RaiseResult r = ApplyRaise(d.f.dm(), all, RaiseRate(c.rate));
        EXPECT_EQ(r.persons, 1) << c.what;
        EXPECT_EQ(r.notes.size(), c.notes) << c.what;
        expectSalary(d.salary("00001"), c.expected, c.what);
    }
}

TEST(Raise, LeaversUntouchedAndCardBoundsSelect) {
    struct Case {
        const char* from;
        const char* to;
        QStringList raised;
    };
    const Case cases[] = {
        {"00100", "00000", {"00100", "00150"}}, // the first bound alone is a lower bound
        {"00000", "00100", {"00050", "00100"}}, // the second alone: from 0 up to it
        {"00050", "00100", {"00050", "00100"}},
        {"00900", "", {}}, // no match: nothing changes, still a run
        {"", "", {"00050", "00100", "00150"}},
    };
    for (const Case& c : cases) {
        PayData d;
        for (const char* card : {"00050", "00100", "00150"})
            d.person(card, 1000.0);
        // A leaver inside every card range: its MAAS must stay 1000 in each case.
        d.person("00120", 1000.0, {}, 1, QDate(2025, 1, 1));
        RaiseSelection s;
        s.cardFrom = c.from;
        s.cardTo = c.to;
        EXPECT_EQ(ApplyRaise(d.f.dm(), s, 10).persons, c.raised.size()) << c.from << c.to;
        QStringList raised;
        // Raised cards are found by the new MAAS, 1000 plus 10 percent.
        const db::Rows rows =
            d.f.dm().select("select PKNO from KIMLIK where MAAS = 1100 order by PKNO");
        for (int r = 0; r < rows.size(); ++r)
            raised << rows.value(r, 0).toString();
        EXPECT_EQ(raised, c.raised) << c.from << "-" << c.to;
        EXPECT_EQ(d.salary("00120").maas.toDouble(), 1000.0);
    }
}

TEST(Raise, ConditionsFollowTheInputs) {
    PayData d;
    d.person("00001", 1000.0);
    d.person("00002", 1000.0);
    d.f.dm().exec("update KIMLIK set BOLUM = 2, IGTARIH = ? where PKNO = '00002'",
                  {QDate(2024, 5, 1)});
    RaiseSelection s;
    s.codes[int(personnel::CodeList::Department)] = 2;
    EXPECT_FALSE(s.isEmpty());
    // The hire bound includes its own day: 00002, hired on 1 May 2024, is left out by 30 April and
    // taken by 1 May.
    s.hiredBy = QDate(2024, 4, 30);
    EXPECT_EQ(ApplyRaise(d.f.dm(), s, 10).persons, 0);
    s.hiredBy = QDate(2024, 5, 1);
    EXPECT_EQ(ApplyRaise(d.f.dm(), s, 10).persons, 1);
    EXPECT_EQ(d.salary("00002").maas.toDouble(), 1100.0);
    EXPECT_EQ(d.salary("00001").maas.toDouble(), 1000.0);
    EXPECT_TRUE(RaiseSelection().isEmpty());
}

TEST(Raise, PreviewListsEmployedPersonsByNameWithoutWriting) {
    PayData d;
    d.person("00002", 2000.0);
    d.person("00001", QVariant());
    d.person("00003", 1000.0, {}, 1, QDate(2025, 1, 1));
    // The preview lists employed persons ordered by name, so Ad00001 comes before Ad00002 and
    // leaver 00003 is left out. A null salary gives a null YENIMAAS, and FARK is the new salary
    // minus the old, 2200 - 2000 = 200.
    const db::Rows rows = RaisePreviewRows(d.f.dm(), RaiseSelection(), 10);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, "PKNO").toString(), "00001");
    EXPECT_TRUE(rows.value(0, "YENIMAAS").isNull());
    EXPECT_EQ(rows.value(1, "YENIMAAS").toDouble(), 2200.0);
    EXPECT_EQ(rows.value(1, "FARK").toDouble(), 200.0);
    // The preview writes nothing.
    EXPECT_EQ(d.salary("00002").maas.toDouble(), 2000.0);
}

TEST(Payments, SavedTwiceLeavesOneRowAndTheWageRowUpdated) {
    PayData d;
    d.person("00001", 1000.0);
    d.f.addWageRow("00001", kMarch1, kMarch31,
                   {{"NCUCRET", 1000.0}, {"EKKAZ", 50.0}, {"FMUCRET", 300.0}});
    const PeriodRange march{kMarch1, kMarch31};
    EXPECT_FALSE(PaymentOf(d.f.dm(), "00001", march));
    SavePayment(d.f.dm(), "00001", march, {400, QDate(2030, 4, 2), 100, QDate(2030, 4, 3)});
    // A second save for the same card and period replaces the first, keeping one ODEME row.
    SavePayment(d.f.dm(), "00001", march, {600, QDate(2030, 4, 5), 250, QDate(2030, 4, 6)});
    EXPECT_EQ(d.f.dm().scalar("select count(*) from ODEME").toInt(), 1);
    const std::optional<Payment> p = PaymentOf(d.f.dm(), "00001", march);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->salary, 600);
    EXPECT_EQ(p->overtime, 250);
    EXPECT_EQ(p->salaryDate, QDate(2030, 4, 5));
    const db::Rows w =
        d.f.dm().select("select NCODENEN, FMODENEN, NCMAAS, NCKALAN, FMKALAN from UCRETLER");
    EXPECT_EQ(w.value(0, 0).toDouble(), 600);
    EXPECT_EQ(w.value(0, 1).toDouble(), 250);
    EXPECT_EQ(w.value(0, 2).toDouble(), 1050); // NCUCRET + EKKAZ
    // The wage row is recomputed from the last payment: NCKALAN = 1050 - 600 = 450 and FMKALAN =
    // FMUCRET 300 - 250 paid = 50.
    EXPECT_EQ(w.value(0, 3).toDouble(), 450);
    EXPECT_EQ(w.value(0, 4).toDouble(), 50);
}

TEST(Payments, PageShowsFieldsDeficienciesAndTotalsOfTheWageRow) {
    PayData d;
    const std::vector<int> codes = d.f.addPayrollFields({{"Normal", "N"}, {"Mesai", "M"}});
    // The code M marks the second field as overtime, whose days the page leaves blank.
    d.f.dm().exec("update BORDRO set BKOD = 'M' where KOD = ?", {codes[1]});
    d.person("00001", 1000.0);
    const QString n = QString::number(codes[0]), m = QString::number(codes[1]);
    d.f.addWageRow("00001", kMarch1, kMarch31,
                   {{"GUN" + n, 20.0},
                    {"SAAT" + n, "150:00"},
                    {"UCRET" + n, 1234.5},
                    {"GUN" + m, 2.0},
                    {"SAAT" + m, "10:00"},
                    {"UCRET" + m, 0.0},
                    {"GECG", 1.0},
                    {"GECS", "00:20"},
                    {"GECU", 5.0},
                    {"NCUCRET", 1000.0},
                    {"EKKES", -100.0},
                    {"DEVIR", 40.0},
                    {"NCODENEN", 500.0},
                    {"FMUCRET", 200.0}});
    const PaymentPage page =
        PaymentPageOf(d.f.dm(), personnel::WageRow(d.f.dm(), "00001", kMarch1, kMarch31));
    // The page has ten lines here, and the empty page below has ten as well.
    ASSERT_EQ(page.lines.size(), 10);
    const QString nbsp(QChar(0xA0));
    EXPECT_EQ(page.lines[0].days, "20");
    EXPECT_EQ(page.lines[0].time, "150:00");
    // Amounts use dot thousands, comma decimals and a trailing no-break space; a zero amount shows
    // as empty.
    EXPECT_EQ(page.lines[0].amount, "1.234,50" + nbsp);
    EXPECT_EQ(page.lines[1].days, ""); // overtime fields show no days
    EXPECT_EQ(page.lines[1].amount, "");
    EXPECT_EQ(page.lines[3].caption, "Geç Kalma");
    EXPECT_EQ(page.lines[3].time, "00:20");
    EXPECT_EQ(page.lines[6].caption, "Devamsızlık Ceza");
    EXPECT_EQ(page.lines[6].days, "");
    QMap<QString, QString> totals;
    for (const PaymentTotal& t : page.totals)
        totals[t.caption] = t.values.last();
    EXPECT_EQ(totals["Ödenecek "], "940,00" + nbsp); // 1000 - 100 + 40
    // Kalan Ödeme is 940 less NCODENEN 500 = 440; none of FMUCRET 200 is paid, so Kalan Mesai is
    // 200 and the net due is 440 + 200 = 640.
    EXPECT_EQ(totals["Kalan Ödeme"], "440,00" + nbsp);
    EXPECT_EQ(totals["Kalan Mesai"], "200,00" + nbsp);
    EXPECT_EQ(totals["Ödenecek Net Tutar"], "640,00" + nbsp);
    EXPECT_EQ(totals["Ödenen Mesai"], "");

    // An empty Rows still yields all ten lines, and the last total holds one empty value.
    const PaymentPage empty = PaymentPageOf(d.f.dm(), db::Rows());
    EXPECT_EQ(empty.lines.size(), 10);
    EXPECT_EQ(empty.totals.last().values, QStringList{""});
}

TEST(CarryOver, ReplacesTheTargetValueOfListedRows) {
    struct Case {
        CarriedField field;
        double first, second; // DEVIR after the first and the second carry-over
    };
    // Source: NCUCRET 1000, NCODENEN 700 (NCKALAN 300), FMUCRET 300, FMODENEN 100 (FMKALAN
    // 200); before the second run FMODENEN becomes 50.
    const Case cases[] = {{CarriedField::OvertimeRemainder, 200, 250},
                          {CarriedField::NormalRemainder, 300, 300},
                          {CarriedField::TotalRemainder, 500, 550}};
    // OvertimeRemainder gives 300 - 100 = 200, then 300 - 50 = 250. The second run writes 250
    // rather than adding to 200, so DEVIR is replaced each time. NormalRemainder stays 1000 - 700
    // = 300 in both runs.
    for (const Case& c : cases) {
        PayData d;
        d.person("00001", 1000.0);
        d.person("00002", 1000.0);
        d.f.addWageRow(
            "00001", kMarch1, kMarch31,
            {{"NCUCRET", 1000.0}, {"NCODENEN", 700.0}, {"FMUCRET", 300.0}, {"FMODENEN", 100.0}});
        d.f.addWageRow("00001", kApril1, kApril30, {{"DEVIR", 0.0}});
        d.f.addWageRow("00002", kApril1, kApril30, {{"DEVIR", 77.0}}); // not listed: kept
        const PeriodRange source{kMarch1, kMarch31}, target{kApril1, kApril30};
        const auto devir = [&](const char* card) {
            return d.f.dm()
                .scalar("select DEVIR from UCRETLER where PKNO = ? and BASTAR = ?", {card, kApril1})
                .toDouble();
        };
        // CarryOver returns the number of rows it wrote; only 00001 has a March row, so the April
        // DEVIR of 00002 keeps its 77.
        EXPECT_EQ(CarryOver(d.f.dm(), CarryOverRows(d.f.dm(), source), c.field, target), 1);
        EXPECT_EQ(devir("00001"), c.first);
        d.f.dm().exec("update UCRETLER set FMODENEN = 50 where BASTAR = ?", {kMarch1});
        CarryOver(d.f.dm(), CarryOverRows(d.f.dm(), source), c.field, target);
        EXPECT_EQ(devir("00001"), c.second);
        EXPECT_EQ(devir("00002"), 77);
    }
}

TEST(CarryOver, EmptySourceChangesNothing) {
    PayData d;
    d.person("00001", 1000.0);
    d.f.addWageRow("00001", kApril1, kApril30, {{"DEVIR", 12.0}});
    const db::Rows none = CarryOverRows(d.f.dm(), {kMarch1, kMarch31});
    EXPECT_EQ(none.size(), 0);
    // With no listed rows nothing is written and the count is 0.
    EXPECT_EQ(CarryOver(d.f.dm(), none, CarriedField::TotalRemainder, {kApril1, kApril30}), 0);
    EXPECT_EQ(d.f.dm().scalar("select DEVIR from UCRETLER").toDouble(), 12);
}

TEST(ServiceLength, YearsMonthsDays) {
    const std::pair<int, const char*> cases[] = {
        {366, "1.0.1"}, {-400, "-1.-1.-5"}, {0, "0.0.0"}, {395, "1.1.0"}, {29, "0.0.29"}};
    for (const auto& [days, expected] : cases)
        EXPECT_EQ(ServiceLengthText(days), expected) << days;
}

TEST(ServiceLength, LinesAndFile) {
    const QDate hired(2000, 1, 1), day(2001, 1, 1);
    // The card is followed by six blanks and the name is padded to 35. The hire date is written as
    // dd.MM.yyyy with five blanks after it. 2000 is a leap year, so 1 January 2000 to 1 January
    // 2001 is 366 days, 1.0.1.
    EXPECT_EQ(ServiceLengthLine("00012", "Ali", "Can", hired, day),
              "00012      Ali Can                            01.01.2000     1.0.1");
    // A short card shifts the rest of its line left.
    EXPECT_EQ(ServiceLengthLine("12", "Ali", "Can", hired, day),
              "12      Ali Can                            01.01.2000     1.0.1");
    // A hire date after the day gives a negative length: 400 days back is -1.-1.-5.
    EXPECT_EQ(ServiceLengthLine("00013", "Ali", "Can", hired.addDays(400), hired),
              "00013      Ali Can                            04.02.2001     -1.-1.-5");
    // The 38-character name is cut to its 35 columns, keeping the line at 66 characters.
    EXPECT_EQ(ServiceLengthLine("00014", QString(30, 'A'), "Bcdefgh", hired, day).size(),
              11 + 35 + 10 + 5 + 5);

    PayData d;
    d.f.addPerson("00002", "İsmail", "Işık", QDate(2025, 1, 1)); // left: listed too
    d.f.addPerson("00001", "Ali", "Can");
    QTemporaryDir dir;
    const QString file = dir.filePath("Kıdem.txt");
    // Both persons are counted, and lines come in card order although 00002 was added first.
    EXPECT_EQ(WriteServiceLengthFile(d.f.dm(), QDate(2021, 1, 6), file), 2);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5); // four lines and the end after the last
    // The header is compared byte for byte, and every line ends with CRLF, so splitting on LF
    // leaves a trailing CR.
    EXPECT_EQ(lines[0], QByteArray("Kart No   Ad Soyad                           \xDD\xFE"
                                   "e Gir. Tar.  \xC7\x61l\xFD\xFEma S\xFCresi\r"));
    EXPECT_EQ(lines[1], QByteArray(76, '-') + "\r");
    EXPECT_TRUE(lines[2].startsWith("00001      Ali Can"));
    EXPECT_TRUE(lines[3].startsWith("00002      \xDDsmail I\xFE\xFDk"));
    EXPECT_TRUE(lines[3].endsWith("     1.0.1\r"));
    EXPECT_EQ(lines[4], "");

    const QString blocked = dir.filePath("missing/Kıdem.txt");
    // A folder that does not exist makes the write throw.
    EXPECT_THROW(WriteServiceLengthFile(d.f.dm(), QDate(2021, 1, 6), blocked), std::runtime_error);
}
