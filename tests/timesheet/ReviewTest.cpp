#include "ReviewFixture.h"

#include <gtest/gtest.h>

using namespace timesheet;

namespace {

// Three persons with rows on days 1, 2 and (outside the range) 5.
class ReviewTest : public ::testing::Test {
protected:
    ReviewTest() {
        f.addPerson("00123", "Ali", "Yılmaz", 1);
        f.addPerson("00045", "Çetin", "Ak", 2);
        f.addPerson("00007", "Zeynep", "Öz", 1);
        const QVariantMap none{{"DAKIKA3", 0}, {"DAKIKA7", 0}};
        const auto with = [&](QVariantMap values) {
            for (auto it = none.begin(); it != none.end(); ++it)
                if (!values.contains(it.key()))
                    values.insert(it.key(), it.value());
            return values;
        };
        f.addRow("00123", ReviewFixture::day(1),
                 with({{"GECD", 10}, {"GIRIS", "08:10"}, {"CIKIS", "17:00"}}));
        f.addRow("00123", ReviewFixture::day(2), with({{"DEVAMSIZLIKD", 480}, {"GIRIS", ""}}));
        f.addRow("00045", ReviewFixture::day(1),
                 with({{"GECD", 5}, {"DAKIKA3", 60}, {"GIRIS", "08:05"}}));
        f.addRow("00045", ReviewFixture::day(2),
                 with({{"ERKEND", 30}, {"DAKIKA7", 15}, {"CIKIS", "16:30"}}));
        f.addRow("00007", ReviewFixture::day(1),
                 with({{"EKSIKD", 20}, {"GIRIS", "08:00"}, {"CIKIS", "16:40"}}));
        f.addRow("00123", ReviewFixture::day(5), with({{"GECD", 10}}));
    }

    ReviewFilter range() const {
        ReviewFilter r;
        r.start = ReviewFixture::day(1);
        r.end = ReviewFixture::day(3);
        r.card = "00000";
        return r;
    }

    ReviewFixture f;
};

} // namespace

TEST_F(ReviewTest, EachStatusListsItsDaysOfTheRangeByDateAndCard) {
    const std::pair<ReviewStatus, QStringList> cases[] = {
        {ReviewStatus::All, {"00007 1", "00045 1", "00123 1", "00045 2", "00123 2"}},
        {ReviewStatus::Absent, {"00123 2"}},
        {ReviewStatus::Late, {"00045 1", "00123 1"}},
        {ReviewStatus::EarlyLeave, {"00045 2"}},
        {ReviewStatus::MissingTime, {"00007 1"}},
        {ReviewStatus::ShortWork, {"00007 1", "00045 1", "00123 1", "00045 2"}},
        // Minutes in field 3 or in field 7; less than one minute in both.
        {ReviewStatus::Overtime, {"00045 1", "00045 2"}},
        {ReviewStatus::NoOvertime, {"00007 1", "00123 1", "00123 2"}},
        {ReviewStatus::Working, {"00007 1", "00045 1", "00123 1", "00045 2"}},
    };
    for (const auto& [status, expected] : cases) {
        ReviewFilter filter = range();
        filter.status = status;
        EXPECT_EQ(f.listed(filter), expected) << int(status);
    }
}

TEST_F(ReviewTest, PersonAndListConditionsNarrowTheRows) {
    ReviewFilter card = range();
    card.card = "00123";
    card.status = ReviewStatus::Late;
    ReviewFilter name = range();
    name.name = "Ze";
    ReviewFilter surname = range();
    surname.surname = "Ak";
    ReviewFilter department = range();
    department.codes[int(personnel::CodeList::Department)] = 2;
    ReviewFilter blankNames = range();
    blankNames.name = blankNames.surname = "   ";

    const std::pair<ReviewFilter, QStringList> cases[] = {
        {card, {"00123 1"}},
        {name, {"00007 1"}},
        {surname, {"00045 1", "00045 2"}},
        {department, {"00045 1", "00045 2"}},
        {blankNames, {"00007 1", "00045 1", "00123 1", "00045 2", "00123 2"}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(f.listed(filter), expected);
}

TEST_F(ReviewTest, OrdersByCardNameAndDepartment) {
    const std::pair<ReviewOrder, QStringList> cases[] = {
        {ReviewOrder::Card, {"00007 1", "00045 1", "00045 2", "00123 1", "00123 2"}},
        {ReviewOrder::Name, {"00123 1", "00123 2", "00045 1", "00045 2", "00007 1"}},
        {ReviewOrder::Department, {"00045 1", "00045 2", "00007 1", "00123 1", "00123 2"}},
    };
    for (const auto& [order, expected] : cases) {
        ReviewFilter filter = range();
        filter.order = order;
        EXPECT_EQ(f.listed(filter), expected) << int(order);
    }
}

TEST_F(ReviewTest, WithoutOvertimeFieldsTheOvertimeStatusesAddNothing) {
    db::Params params;
    ReviewFilter filter = range();
    filter.status = ReviewStatus::NoOvertime;
    EXPECT_FALSE(ReviewQuery(filter, {}, params).contains("DAKIKA"));
    EXPECT_EQ(OvertimeFields(f.dm()), (QList<int>{3, 7}));
}

TEST_F(ReviewTest, GridColumnsFollowThePayrollFieldsInCodeOrder) {
    QStringList captions;
    for (const ReviewColumn& c : ReviewColumns(f.dm()))
        captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"Kart No", "Adı",    "Soyadı", "Tarih", "Giriş", "Çıkış",
                                     "A1",      "A2",     "A3",     "A4",    "A5",    "A6",
                                     "A7",      "Dvms.",  "Geç",    "Eksik", "Erk.",  "D.Ceza",
                                     "Geç C.",  "Ek.Cz.", "Er.Cz.", "SSK",   "Durum"}));
}

TEST(ReviewReportTest, TheTemplateTakesTheOrdersLetterAndTheStatusFile) {
    const std::tuple<ReviewOrder, ReviewStatus, const char*> cases[] = {
        {ReviewOrder::Name, ReviewStatus::All, "APuantajGenel.frf"},
        {ReviewOrder::Date, ReviewStatus::Late, "TPuantajGec.frf"},
        {ReviewOrder::Card, ReviewStatus::NoOvertime, "KPuantajMesaiKalmayan.frf"},
        {ReviewOrder::Department, ReviewStatus::Working, "BPuantajCalisan.frf"},
        {ReviewOrder::Date, ReviewStatus::ShortWork, "TPuantajEksikCalisma.frf"},
    };
    for (const auto& [order, status, file] : cases)
        EXPECT_EQ(ReviewTemplateName(order, status), file);
}
