#include "PersonnelFixture.h"

#include "personnel/PersonBrowser.h"
#include "personnel/PersonFilter.h"
#include "personnel/PersonSelection.h"

#include <gtest/gtest.h>

using namespace personnel;

namespace {

QStringList cardsOf(const db::Rows& rows) {
    QStringList cards;
    for (int r = 0; r < rows.size(); ++r)
        cards << rows.value(r, "PKNO").toString();
    return cards;
}

CodeChoice codes(std::initializer_list<std::pair<CodeList, int>> chosen) {
    CodeChoice c;
    for (const auto& [list, code] : chosen)
        c[int(list)] = code;
    return c;
}

} // namespace

TEST(PersonFilterTest, FilterConditionsJoinTheirPartsInOrderWithValuesAsParameters) {
    struct Case {
        const char* what;
        PersonFilter filter;
        const char* text;
        db::Params params;
    } cases[] = {
        {"nothing", {}, "", {}},
        {"only the last card", {{}, EmploymentState::All, "00000", "00100"}, " PS<=?", {100}},
        {"only the first card", {{}, EmploymentState::All, "00100", "00000"}, " PS<=?", {100}},
        {"group, active, range",
         {codes({{CodeList::Group, 3}}), EmploymentState::Active, "00001", "00050"},
         " GRUP=? And  ICTARIH is Null And PS>=? And PS<=?",
         {3, 1, 50}},
        {"every code in its order, left",
         {codes({{CodeList::Company, 6},
                 {CodeList::Duty, 5},
                 {CodeList::Service, 4},
                 {CodeList::Status, 3},
                 {CodeList::Department, 2},
                 {CodeList::Group, 1}}),
          EmploymentState::Left, "", ""},
         " GRUP=? and  BOLUM=? and  DURUM=? and  SERVIS=? and  GOREV=? and  SIRKET=? And  "
         "ICTARIH is Not Null",
         {1, 2, 3, 4, 5, 6}},
        {"state alone", {{}, EmploymentState::Active, "", ""}, " ICTARIH is Null", {}},
    };
    for (const Case& c : cases) {
        const Condition cond = FilterCondition(c.filter);
        EXPECT_EQ(cond.text, QString(c.text)) << c.what;
        EXPECT_EQ(cond.params, c.params) << c.what;
    }
}

TEST(PersonFilterTest, PanelAndPickerQueriesBindTheirValues) {
    db::Params params;
    EXPECT_EQ(LeavePanelQuery({}, EmploymentState::Active, params),
              "select PS, PKNO, AD, SOYAD, IGTARIH from kimlik WHERE  ICTARIH IS NULL Order by "
              "PKNO");
    EXPECT_EQ(LeavePanelQuery(codes({{CodeList::Department, 2}}), EmploymentState::Left, params),
              "select PS, PKNO, AD, SOYAD, IGTARIH from kimlik WHERE  BOLUM=? AND  NOT ICTARIH "
              "IS NULL Order by PKNO");
    EXPECT_EQ(params, db::Params{2});
    EXPECT_EQ(EarningPanelQuery({}, QDate(2024, 1, 31), params),
              "select PS, PKNO, AD, SOYAD, IGTARIH from kimlik Where IGTARIH<=? Order by PS");
    EXPECT_EQ(params, db::Params({QDate(2024, 1, 31)}));
    EXPECT_EQ(EarningPanelQuery(codes({{CodeList::Group, 1}}), std::nullopt, params),
              "select PS, PKNO, AD, SOYAD, IGTARIH from kimlik Where  GRUP=? Order by PS");
    EXPECT_EQ(CardPickerQuery(" ", PickerOrder::Surname, params),
              "select PS, PKNO, AD, SOYAD, IGTARIH from kimlik Order By SOYAD COLLATE PXW_TURK");
    EXPECT_TRUE(params.isEmpty());
    CardPickerQuery("Al\"i", PickerOrder::Card, params);
    EXPECT_EQ(params, db::Params({"Al\"i%"}));
}

TEST(PersonFilterTest, FiltersSearchesAndSortOrdersListTheRightPersons) {
    PersonnelFixture f;
    f.addPerson("9", "Deniz", "Acar");
    f.addPerson("10", "Çağla", "Bulut");
    f.addPerson("00100", "Cem", "Can");
    f.addPerson("150", "Ali", "Demir", QDate(2023, 5, 1));
    f.dm().exec("update KIMLIK set GRUP = 2 where PKNO = '150'");
    TDmod& dm = f.dm();
    const auto filtered = [&](const PersonFilter& filter) {
        PersonListRequest r;
        r.filter = FilterCondition(filter);
        return cardsOf(ListPersons(dm, r));
    };

    PersonListRequest byCard;
    EXPECT_EQ(cardsOf(ListPersons(dm, byCard)), QStringList({"00100", "10", "150", "9"}));
    PersonListRequest byName{{}, {}, SearchField::Name, ListOrder::Name};
    EXPECT_EQ(cardsOf(ListPersons(dm, byName)), QStringList({"150", "00100", "10", "9"}));

    PersonFilter upTo100{{}, EmploymentState::All, "00000", "00100"};
    PersonFilter from100{{}, EmploymentState::All, "00100", "00000"};
    EXPECT_EQ(filtered(upTo100), QStringList({"00100", "10", "9"}));
    EXPECT_EQ(filtered(from100), QStringList({"00100", "10", "9"}));

    PersonFilter leftInGroup2{codes({{CodeList::Group, 2}}), EmploymentState::Left, "", ""};
    EXPECT_EQ(filtered(leftInGroup2), QStringList({"150"}));

    const struct {
        PersonFilter filter;
        const char* text;
        SearchField field;
        QStringList expected;
    } searches[] = {
        {{}, "C", SearchField::Name, {"00100"}},
        {{}, "Ç", SearchField::Name, {"10"}},
        {{}, "D", SearchField::Surname, {"150"}},
        {{}, "10", SearchField::Card, {"10"}},
        {{}, "\" or \"\"=\"", SearchField::Name, {}},
        {{{}, EmploymentState::Active, "", ""}, "A", SearchField::Name, {}},
        {{{}, EmploymentState::Left, "", ""}, "A", SearchField::Name, {"150"}},
    };
    for (const auto& s : searches) {
        PersonListRequest r{FilterCondition(s.filter), s.text, s.field, ListOrder::Card};
        EXPECT_EQ(cardsOf(ListPersons(dm, r)), s.expected) << s.text;
    }

    const PersonCounts counts = CountPersons(dm);
    EXPECT_EQ(counts.active, 3);
    EXPECT_EQ(counts.left, 1);
    EXPECT_EQ(counts.total(), 4);
}

TEST(PersonFilterTest, CodeNamesResolveToCodes) {
    PersonnelFixture f;
    const CodeChoice c = ResolveCodeNames(f.dm(), {"Vardiya", "Depo", "", "Yok", "", ""});
    EXPECT_EQ(c[int(CodeList::Group)], 2);
    EXPECT_EQ(c[int(CodeList::Department)], 2);
    EXPECT_FALSE(c[int(CodeList::Status)]);
    EXPECT_FALSE(c[int(CodeList::Service)]);
    EXPECT_EQ(CodeNames(f.dm(), CodeList::Group), QStringList({"Merkez", "Vardiya"}));
    EXPECT_EQ(NameByCode(f.dm(), CodeList::Department, 1), "Üretim");
    EXPECT_EQ(NameByCode(f.dm(), CodeList::Department, QVariant()), "");
}

TEST(PersonFilterTest, ThePeriodOfTheGroupContainingADayIsFound) {
    PersonnelFixture f;
    f.dm().exec("insert into DONEM (KOD, AD, GRUP, BASTAR, BITTAR) values (1, 'Şubat', 1, ?, ?)",
                {QDate(2024, 2, 1), QDate(2024, 2, 29)});
    f.dm().exec("insert into DONEM (KOD, AD, GRUP, BASTAR, BITTAR) values (2, 'Ocak', 1, ?, ?)",
                {QDate(2024, 1, 1), QDate(2024, 1, 31)});
    f.dm().exec("insert into DONEM (KOD, AD, GRUP, BASTAR, BITTAR) values (3, 'Başka', 2, ?, ?)",
                {QDate(2024, 1, 1), QDate(2024, 1, 31)});
    const QList<Period> periods = PeriodsOfGroup(f.dm(), 1);
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(periods[0].name, "Ocak");
    EXPECT_EQ(PeriodContaining(periods, QDate(2024, 2, 29))->name, "Şubat");
    EXPECT_FALSE(PeriodContaining(periods, QDate(2024, 3, 1)));
}

TEST(PersonFilterTest, ASelectionHoldsEachCardOnceInOrder) {
    PersonSelection s;
    EXPECT_TRUE(s.add("9", "Deniz Acar"));
    EXPECT_TRUE(s.add("10", "Çağla Bulut"));
    EXPECT_FALSE(s.add("9", "Deniz Acar"));
    EXPECT_EQ(s.cards(), QStringList({"9", "10"}));
    s.remove(0);
    EXPECT_EQ(s.cards(), QStringList({"10"}));
    EXPECT_EQ(s.names(), QStringList({"Çağla Bulut"}));
    s.remove(5);
    s.clear();
    EXPECT_EQ(s.size(), 0);
}
