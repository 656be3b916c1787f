/*
 * Checks the extra earnings rules against a seeded personnel database: the bulk entry checks and
 * their messages, rate mode paying a share of each salary, the sign taken from a kind,
 * corrections, deletions, the single-person page list, the monthly totals and the report rows. The
 * fixture seeds three kinds in AVTUR and builds BulkEntry values with fixed dates. It reads AVANS
 * back as sorted (card, amount) pairs, so each test compares against what was actually stored
 * rather than what the calls return alone.
 */
#include "personnel/PersonnelFixture.h"

#include "payroll/EarningReport.h"
#include "payroll/ExtraEarnings.h"
#include "personnel/PersonBrowser.h"
#include "timesheet/MonthlyComputation.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

// kDay lands in TARIH and kGiven in VTARIH, as the dated bulk test checks.
const QDate kDay(2024, 3, 5);
const QDate kGiven(2024, 3, 7);

// Kinds: 1 "Avans" (deduction), 2 "Prim" (earning), 3 "Yakıt Ücreti" (earning).
class ExtraEarningsTest : public ::testing::Test {
protected:
    ExtraEarningsTest() {
        // ISARET '-' makes a deduction kind, whose amounts are stored negative. '+' kinds keep
        // them positive.
        dm().exec("insert into AVTUR (KOD, TUR, ISARET) values (1, 'Avans', '-')");
        dm().exec("insert into AVTUR (KOD, TUR, ISARET) values (2, 'Prim', '+')");
        dm().exec("insert into AVTUR (KOD, TUR, ISARET) values (3, 'Yakıt Ücreti', '+')");
    }
    TDmod& dm() { return f.dm(); }

    rules::ExtraKind kind(const QString& name) { return KindByName(dm(), name).value(); }
    // A null QVariant stores NULL, which counts as having no salary.
    void setSalary(const QString& card, const QVariant& salary) {
        dm().exec("update KIMLIK set MAAS = ? where PKNO = ?", {salary, card});
    }
    // (card, amount) of every row, by card and amount.
    QList<QPair<QString, double>> stored() {
        const db::Rows r = dm().select("select PKNO, MIKTAR from AVANS order by PKNO, MIKTAR");
        QList<QPair<QString, double>> out;
        for (int i = 0; i < r.size(); ++i)
            out.append({r.value(i, 0).toString(), r.value(i, 1).toDouble()});
        return out;
    }
    // Amount, rate and rateMode keep their defaults, so each case sets only what it needs. An
    // empty kind name leaves the kind unresolved, which gives KindMissing.
    BulkEntry bulk(const QString& kindName, const QStringList& cards) {
        BulkEntry e;
        e.date = kDay;
        e.givenDate = kGiven;
        e.kind = KindByName(dm(), kindName);
        e.cards = cards;
        return e;
    }

    PersonnelFixture f;
};

} // namespace

// The checks run kind, then rate in rate mode or amount otherwise, then at least one non-blank
// card. Each case fills every earlier field, so only the next check fails. Blank and space-only
// cards count as no person. In rate mode, amount 0 still passes because the amount is checked only
// outside rate mode.
TEST_F(ExtraEarningsTest, BulkChecksRunInOrderWithTheirMessages) {
    BulkEntry noKind = bulk("", {});
    noKind.rateMode = true;
    BulkEntry noRate = bulk("Prim", {});
    noRate.rateMode = true;
    BulkEntry zeroAmount = bulk("Prim", {});
    BulkEntry noPerson = bulk("Prim", {"", "  "});
    noPerson.amount = 10;
    BulkEntry rateWithoutAmount = bulk("Prim", {"1"});
    rateWithoutAmount.rateMode = true;
    rateWithoutAmount.rate = 10;

    const std::pair<BulkEntry, EntryCheck> cases[] = {
        {noKind, EntryCheck::KindMissing},       {noRate, EntryCheck::RateMissing},
        {zeroAmount, EntryCheck::AmountMissing}, {noPerson, EntryCheck::PersonMissing},
        {rateWithoutAmount, EntryCheck::Passed},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(CheckBulkEntry(entry), expected) << int(expected);

    const std::pair<EntryCheck, const char*> messages[] = {
        {EntryCheck::KindMissing, "Türü alnını boş bırakamazsınız. Lütfen tür seçiniz..!"},
        {EntryCheck::RateMissing, "Oranı alnını boş bırakamazsınız. Lütfen oran giriniz..!"},
        {EntryCheck::AmountMissing,
         "Verilecek Miktar alnını boş bırakamazsınız. Lütfen Verilecek Miktarı giriniz..!"},
        {EntryCheck::PersonMissing,
         "Eklem işleminin yapılabilmesi için enaz bir tane Personel seçmelisiniz..!"},
        {EntryCheck::RowAmountMissing,
         "Miktarı alanını boş bırakamazsınız. Lütfen miktarı alanını giriniz..!"},
        {EntryCheck::RowKindMissing,
         "Türü alanını boş bırakamazsınız. Lütfen türünü belirtiniz..!"},
    };
    // Each check, including the two row checks, maps to its own fixed text.
    for (const auto& [check, text] : messages)
        EXPECT_EQ(EntryCheckMessage(check), QString::fromUtf8(text));
    EXPECT_EQ(EntryDoneMessage("Avans"), "Personel Avans giriş işlemi başarıyla tamamlandı..!");
}

TEST_F(ExtraEarningsTest, RateModePaysAShareOfEachSalaryAndSkipsPersonsWithout) {
    f.addPerson("1", "Ali");
    f.addPerson("2", "Veli");
    f.addPerson("3", "Ayşe");
    f.addPerson("4", "Can");
    setSalary("1", 1000.0);
    setSalary("2", 0.0);
    setSalary("3", 2500.0);
    setSalary("4", QVariant()); // no salary at all
    // There are five cards, one of them blank. Card 2 (salary 0), card 4 (NULL salary) and the
    // blank card get no row. The return value counts rows written: 1000 × 10% = 100 and 2500 × 10%
    // = 250.
    BulkEntry e = bulk("Prim", {"1", "2", "", "3", "4"});
    e.rateMode = true;
    e.rate = 10;
    e.amount = 999; // ignored in rate mode
    ASSERT_EQ(CheckBulkEntry(e), EntryCheck::Passed);

    QList<int> progress;
    // The callback runs once per card, blank ones included, with the total of all five. Returning
    // true lets the loop go on.
    EXPECT_EQ(AddBulkEntry(dm(), e,
                           [&](int done, int total) {
                               progress << done;
                               EXPECT_EQ(total, 5);
                               return true;
                           }),
              2);
    EXPECT_EQ(stored(), (QList<QPair<QString, double>>{{"1", 100.0}, {"3", 250.0}}));
    EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4, 5}));

    // A rate keeps all its decimals; a deduction kind stores the share negative.
    BulkEntry fraction = bulk("Avans", {"1"});
    fraction.rateMode = true;
    fraction.rate = 12.5;
    setSalary("1", 1234.5);
    AddBulkEntry(dm(), fraction);
    // 1234.5 × 12.5% = 154.3125, negated because Avans is a deduction, and stored without
    // rounding.
    EXPECT_DOUBLE_EQ(dm().scalar("select MIKTAR from AVANS where TURKOD = 1").toDouble(),
                     -154.3125);
}

TEST_F(ExtraEarningsTest, BulkAmountsTakeTheKindsSignAndTheirDates) {
    f.addPerson("1", "Ali");
    f.addPerson("2", "Veli");
    // A repeated card gets a row each time, so three rows are written.
    BulkEntry deduction = bulk("Avans", {"1", "2", "1"});
    deduction.amount = 250;
    EXPECT_EQ(AddBulkEntry(dm(), deduction), 3);
    BulkEntry earning = bulk("Prim", {"2"});
    earning.amount = 75.5;
    AddBulkEntry(dm(), earning);

    EXPECT_EQ(stored(), (QList<QPair<QString, double>>{
                            {"1", -250.0}, {"1", -250.0}, {"2", -250.0}, {"2", 75.5}}));
    // Only the Prim row is positive, so this reads its dates and kind code.
    const db::Rows r = dm().select("select TARIH, VTARIH, TURKOD from AVANS where MIKTAR > 0");
    EXPECT_EQ(r.value(0, 0).toDate(), kDay);
    EXPECT_EQ(r.value(0, 1).toDate(), kGiven);
    EXPECT_EQ(r.value(0, 2).toInt(), 2);

    // A stop after the first person keeps what was written.
    BulkEntry stopped = bulk("Prim", {"1", "2"});
    stopped.amount = 1;
    // The callback is asked after the first card is written. Its false ends the loop, the row
    // already stored stays, and the count is 1.
    EXPECT_EQ(AddBulkEntry(dm(), stopped, [](int, int) { return false; }), 1);
}

TEST_F(ExtraEarningsTest, ACorrectionRederivesTheSignFromTheKindChosenThen) {
    f.addPerson("1", "Ali");
    // The row is entered positive; the sign comes from the kind at write time.
    AmountRow row{kDay, kGiven, 250, kind("Avans")};
    ASSERT_EQ(CheckAmountRow(row), EntryCheck::Passed);
    AddAmountRow(dm(), "1", row);
    EXPECT_EQ(stored(), (QList<QPair<QString, double>>{{"1", -250.0}}));

    db::Rows page = personnel::ExtraEarnings(dm(), "1", kDay, kDay);
    // The page shows the amount unsigned, so editing and saving it again re-derives the sign from
    // the kind chosen at that moment.
    AmountRow shown = AmountRowFrom(page, 0);
    EXPECT_EQ(shown.amount, 250.0); // without its sign
    EXPECT_EQ(shown.kind->name, "Avans");
    EXPECT_EQ(shown.givenDate, kGiven);

    shown.kind = kind("Prim");
    shown.date = kDay.addDays(1);
    // Corrections go by the row's KOD. Prim is '+', so the stored 250 turns positive. The date
    // moves a day, so the next query widens its range to find it.
    CorrectAmountRow(dm(), page.value(0, "KOD").toInt(), shown);
    page = personnel::ExtraEarnings(dm(), "1", kDay, kDay.addDays(1));
    ASSERT_EQ(page.size(), 1);
    EXPECT_EQ(page.value(0, "MIKTAR").toDouble(), 250.0);
    EXPECT_EQ(page.value(0, "TUR").toString(), "Prim");
    EXPECT_EQ(page.value(0, "TARIH").toDate(), kDay.addDays(1));

    // A kind whose sign changes later leaves the stored amount alone.
    dm().exec("update AVTUR set ISARET = '-' where KOD = 2");
    EXPECT_EQ(stored(), (QList<QPair<QString, double>>{{"1", 250.0}}));

    // A zero amount is reported before a missing kind.
    const std::pair<AmountRow, EntryCheck> checks[] = {
        {AmountRow{kDay, kDay, 0, std::nullopt}, EntryCheck::RowAmountMissing},
        {AmountRow{kDay, kDay, 5, std::nullopt}, EntryCheck::RowKindMissing},
    };
    for (const auto& [r, expected] : checks)
        EXPECT_EQ(CheckAmountRow(r), expected);
}

TEST_F(ExtraEarningsTest, DeletionsTakeOneRowOrThePersonsRowsInTheRange) {
    f.addPerson("1", "Ali");
    f.addPerson("2", "Veli");
    // Each person gets rows on kDay, kDay+10 and kDay+40.
    for (const QDate& d : {kDay, kDay.addDays(10), kDay.addDays(40)}) {
        AddAmountRow(dm(), "1", {d, d, 10, kind("Prim")});
        AddAmountRow(dm(), "2", {d, d, 10, kind("Prim")});
    }
    const int first = dm().scalar("select min(KOD) from AVANS where PKNO = '1'").toInt();
    // The smallest KOD of card 1 is its kDay row, inserted first in the loop. Only that row goes.
    DeleteAmountRow(dm(), first);
    // The range includes both ends, so card 2 loses its kDay and kDay+10 rows and keeps kDay+40.
    DeleteAmountRows(dm(), "2", kDay, kDay.addDays(10));
    const db::Rows left = dm().select("select PKNO, TARIH from AVANS order by PKNO, TARIH");
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ(left.value(0, 1).toDate(), kDay.addDays(10));
    EXPECT_EQ(left.value(1, 1).toDate(), kDay.addDays(40));
    EXPECT_EQ(left.value(2, 0).toString(), "2");
    EXPECT_EQ(left.value(2, 1).toDate(), kDay.addDays(40));
}

TEST_F(ExtraEarningsTest, TheSinglePersonPageListsByStateAndOrderAndWritesTypedCells) {
    f.addPerson("3", "Zeki", "Ak");
    f.addPerson("1", "Ömer", "Can");
    // The date given to card 2 puts it in the Left list and keeps it out of the Active one, as the
    // checks below show.
    f.addPerson("2", "Ali", "Şen", QDate(2023, 1, 1));
    const auto cards = [&](SalaryListState state, SalaryListOrder order) {
        const db::Rows r = SalaryList(dm(), state, order);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, "PKNO").toString();
        return out;
    };
    EXPECT_EQ(cards(SalaryListState::All, SalaryListOrder::Card), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(cards(SalaryListState::Active, SalaryListOrder::Name), (QStringList{"1", "3"}));
    EXPECT_EQ(cards(SalaryListState::Left, SalaryListOrder::Name), (QStringList{"2"}));
    // Surname order is Ak (3), Can (1), Şen (2), so Ş sorts after C.
    EXPECT_EQ(cards(SalaryListState::All, SalaryListOrder::Surname), (QStringList{"3", "1", "2"}));

    // The blank card is skipped, so 2 rows are written. Avans negates 40 and 2.5.
    EXPECT_EQ(AddCardAmounts(dm(), kDay, kGiven, kind("Avans"), {{"1", 40}, {"", 5}, {"3", 2.5}}),
              2);
    EXPECT_EQ(stored(), (QList<QPair<QString, double>>{{"1", -40.0}, {"3", -2.5}}));

    // A comma or a point works as the decimal mark and spaces are trimmed. Empty text or a lone
    // comma gives no amount.
    const std::pair<const char*, std::optional<double>> texts[] = {
        {"12,5", 12.5}, {"12.5", 12.5}, {" 7 ", 7.0}, {"", std::nullopt}, {",", std::nullopt}};
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(AmountFromText(text), expected) << text;
}

TEST_F(ExtraEarningsTest, MonthlyTotalsGoPerKindAndByTheSignOfEachKindsSum) {
    f.addPerson("1", "Ali");
    dm().exec("update KIMLIK set MAAS = 3000 where PKNO = '1'");
    dm().exec("insert into DONEM (KOD, AD, BASTAR, BITTAR, GRUP) values (1, 'Mart', ?, ?, 1)",
              {QDate(2024, 3, 1), QDate(2024, 3, 31)});
    // Kind 1 sums to -100 - 30 + 20 = -110; the day-after row still falls in March. Prim gives 50.
    // Kind 3 has no rows, so EX3 stays NULL. The negative kind sum goes to EKKES and the positive
    // one to EKKAZ.
    AddAmountRow(dm(), "1", {kDay, kDay, 100, kind("Avans")});
    AddAmountRow(dm(), "1", {kDay.addDays(1), kDay, 30, kind("Avans")});
    AddAmountRow(dm(), "1", {kDay, kDay, 50, kind("Prim")});
    // A positive row of a deduction kind is still part of its kind's negative total.
    dm().exec("insert into AVANS (PKNO, TARIH, TURKOD, MIKTAR) values ('1', ?, 1, 20)", {kDay});

    timesheet::Selection sel;
    sel.start = QDate(2024, 3, 1);
    sel.end = QDate(2024, 3, 31);
    // The monthly run over March writes one UCRETLER row for the person, holding EX columns per
    // kind code.
    timesheet::MonthlyComputation(dm()).run(sel);
    const db::Rows w = dm().select("select EX1, EX2, EX3, EKKES, EKKAZ from UCRETLER");
    ASSERT_EQ(w.size(), 1);
    EXPECT_DOUBLE_EQ(w.value(0, "EX1").toDouble(), -110);
    EXPECT_DOUBLE_EQ(w.value(0, "EX2").toDouble(), 50);
    EXPECT_TRUE(w.value(0, "EX3").isNull());
    EXPECT_DOUBLE_EQ(w.value(0, "EKKES").toDouble(), -110);
    EXPECT_DOUBLE_EQ(w.value(0, "EKKAZ").toDouble(), 50);
}

TEST_F(ExtraEarningsTest, ReportRowsFollowTheFiltersAndTheirOrder) {
    f.addPerson("1", "Ali");
    f.addPerson("7", "Veli");
    f.addPerson("12", "Ayşe");
    dm().exec("update KIMLIK set BOLUM = 2 where PKNO = '12'");
    AddAmountRow(dm(), "12", {kDay, kDay, 1, kind("Prim")});
    AddAmountRow(dm(), "1", {kDay, kGiven, 2, kind("Prim")});
    AddAmountRow(dm(), "7", {kDay, kDay, 3, kind("Avans")});
    AddAmountRow(dm(), "7", {kDay.addDays(-1), kDay, 4, kind("Prim")});
    AddAmountRow(dm(), "1", {kDay.addMonths(1), kDay, 5, kind("Prim")}); // outside the range

    EarningReportSettings s;
    s.start = QDate(2024, 3, 1);
    s.end = QDate(2024, 3, 31);
    // With both bounds at 00000 no card filter applies, and all four March rows come back.
    s.cardFrom = s.cardTo = "00000";
    const auto amounts = [&] {
        QList<double> out;
        for (const EarningLine& l : EarningLines(EarningReportRows(dm(), s)))
            out << l.amount;
        return out;
    };
    // By day, then kind name, then card (as text).
    EXPECT_EQ(amounts(), (QList<double>{4, -3, 2, 1}));

    s.cardTo = "00007"; // one bound alone: up to that card
    EXPECT_EQ(amounts(), (QList<double>{4, -3, 2}));
    s.cardFrom = "00007";
    s.cardTo = "00012";
    // Cards 7 to 12 keep card 7's two rows and card 12's row, dropping card 1.
    EXPECT_EQ(amounts(), (QList<double>{4, -3, 1}));
    // Kind 2 is Prim, so the Avans row drops out.
    s.kind = 2;
    EXPECT_EQ(amounts(), (QList<double>{4, 1}));
    s.codes[int(personnel::CodeList::Department)] = 2;
    EXPECT_EQ(amounts(), (QList<double>{1}));

    // The report rows carry joined names (department, kind, first name) beside the amounts.
    const db::Rows r = EarningReportRows(dm(), s);
    EXPECT_EQ(r.value(0, "BOLUMAD").toString(), "Depo");
    EXPECT_EQ(r.value(0, "TUR").toString(), "Prim");
    EXPECT_EQ(r.value(0, "AD").toString(), "Ayşe");
}
