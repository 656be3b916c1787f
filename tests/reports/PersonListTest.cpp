#include "../personnel/PersonnelFixture.h"

#include "reports/PersonList.h"
#include "reports/ReportEngine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using personnel::CodeList;

namespace {

const QDate kToday(2024, 6, 1);
const QDate kAge18 = kToday.addDays(-18 * 365);

// Five listed persons with differing attributes and one without a department, who is never
// listed.
class PersonListTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm().exec("insert into DURUM (KOD, AD) values (1, 'Kadrolu')");
        dm().exec("insert into DURUM (KOD, AD) values (2, 'Sözleşmeli')");
        dm().exec("insert into FIRMA (KOD, AD) values (1, 'Anadolu')");
        struct P {
            const char* card;
            const char* name;
            const char* surname;
            const char* gender;
            const char* blood;
            const char* education;
            const char* military;
            const char* marital;
            const char* language;
            const char* licence;
            int group, department, status;
            QVariant company;
            const char* registerNo;
            QDate hired, born;
            QVariant left;
            QVariant salary;
        } people[] = {
            {"00001",
             "Ali",
             "Yılmaz",
             "E",
             "A Rh(+)",
             "Lise",
             "Yaptı",
             "Evli",
             "İngilizce",
             "B",
             1,
             1,
             1,
             {},
             "S-1",
             QDate(2020, 1, 6),
             QDate(1980, 3, 1),
             {},
             30000.0},
            {"00002",
             "Ayşe",
             "Kaya",
             "K",
             "0 Rh(-)",
             "Lisans",
             "Muaf",
             "Bekar",
             "Almanca",
             "",
             2,
             2,
             2,
             {},
             "S-2",
             QDate(2021, 2, 10),
             kAge18,
             {},
             0.0},
            {"00010",
             "Çağrı",
             "Öz",
             "E",
             "B Rh(+)",
             "Lise",
             "Tecilli",
             "Bekar",
             "Yok",
             nullptr,
             1,
             1,
             2,
             1,
             "S-3",
             QDate(2024, 2, 29),
             kAge18.addDays(1),
             QDate(2023, 3, 15),
             {}},
            {"00011",
             "Zafer",
             "Ak",
             "E",
             "B Rh(+)",
             "Lise",
             "Yaptı",
             "Evli",
             "Yok",
             "A",
             1,
             2,
             1,
             {},
             "S-0",
             QDate(2019, 7, 1),
             QDate(1970, 1, 1),
             {},
             {}},
            {"00009",
             "İpek",
             "Şahin",
             "K",
             "A Rh(+)",
             "Lise",
             "Muaf",
             "Evli",
             "Yok",
             "B",
             1,
             0,
             1,
             {},
             "S-9",
             QDate(2020, 1, 6),
             QDate(1980, 1, 1),
             {},
             {}},
        };
        for (const P& p : people) {
            f.addPerson(p.card, p.name, p.surname);
            dm().exec("update KIMLIK set CINSIYET=?, KGB=?, EGTDURUM=?, ASDURUM=?, MEDHAL=?, "
                      "YDIL=?, ESINIF=?, GRUP=?, BOLUM=?, DURUM=?, SIRKET=?, SICILNO=?, "
                      "IGTARIH=?, DTARIH=?, ICTARIH=?, MAAS=? where PKNO=?",
                      {p.gender, p.blood, p.education, p.military, p.marital, p.language,
                       p.licence ? QVariant(p.licence) : QVariant(), p.group,
                       p.department ? QVariant(p.department) : QVariant(), p.status, p.company,
                       p.registerNo, p.hired, p.born, p.left, p.salary, p.card});
        }
    }

    TDmod& dm() { return f.dm(); }

    QStringList cards(const PersonListFilter& filter) {
        const db::Rows rows = ListPersonsForReport(dm(), filter, kToday);
        QStringList out;
        for (int r = 0; r < rows.size(); ++r)
            out << rows.value(r, "PKNO").toString();
        return out;
    }

    PersonnelFixture f;
};

PersonListFilter with(const std::function<void(PersonListFilter&)>& set) {
    PersonListFilter filter;
    set(filter);
    return filter;
}

} // namespace

TEST_F(PersonListTest, FiltersSelectTheirPersonsAndNeverOneWithoutDepartment) {
    const struct {
        const char* name;
        PersonListFilter filter;
        QStringList expected;
    } cases[] = {
        {"none", {}, {"00001", "00002", "00010", "00011"}},
        {"first name", with([](auto& f) { f.firstName = " Ay "; }), {"00002"}},
        {"surname", with([](auto& f) { f.surname = "Öz"; }), {"00010"}},
        {"male", with([](auto& f) { f.gender = Gender::Male; }), {"00001", "00010", "00011"}},
        {"female", with([](auto& f) { f.gender = Gender::Female; }), {"00002"}},
        {"blood group", with([](auto& f) { f.bloodGroup = "A Rh(+)"; }), {"00001"}},
        {"card", with([](auto& f) { f.card = "00010"; }), {"00010"}},
        {"empty card",
         with([](auto& f) { f.card = "00000"; }),
         {"00001", "00002", "00010", "00011"}},
        {"age 18 counts 365-day years",
         with([](auto& f) { f.age = 18; }),
         {"00001", "00002", "00011"}},
        {"education", with([](auto& f) { f.education = "Lisans"; }), {"00002"}},
        {"military", with([](auto& f) { f.military = "Tecilli"; }), {"00010"}},
        {"marital", with([](auto& f) { f.marital = "Evli"; }), {"00001", "00011"}},
        {"language", with([](auto& f) { f.language = "Almanca"; }), {"00002"}},
        {"with licence", with([](auto& f) { f.licence = Licence::With; }), {"00001", "00011"}},
        {"without licence",
         with([](auto& f) { f.licence = Licence::Without; }),
         {"00002", "00010"}},
        {"department",
         with([](auto& f) { f.codes[int(CodeList::Department)] = 1; }),
         {"00001", "00010"}},
        {"status and group",
         with([](auto& f) {
             f.codes[int(CodeList::Status)] = 2;
             f.codes[int(CodeList::Group)] = 1;
         }),
         {"00010"}},
        {"company", with([](auto& f) { f.codes[int(CodeList::Company)] = 1; }), {"00010"}},
        {"register number", with([](auto& f) { f.registerNo = "S-2"; }), {"00002"}},
        {"hired in a leap February",
         with([](auto& f) {
             f.month = MonthCondition{MonthOf::Hire, 2, 2024};
         }),
         {"00010"}},
        {"hired in January",
         with([](auto& f) {
             f.month = MonthCondition{MonthOf::Hire, 1, 2020};
         }),
         {"00001"}},
        {"left in March",
         with([](auto& f) {
             f.month = MonthCondition{MonthOf::Leaving, 3, 2023};
         }),
         {"00010"}},
        {"month and a filter",
         with([](auto& f) {
             f.month = MonthCondition{MonthOf::Hire, 1, 2020};
             f.gender = Gender::Female;
         }),
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cards(c.filter), c.expected) << c.name;
}

TEST_F(PersonListTest, OrderAndGroupingSortTheList) {
    const struct {
        const char* name;
        ListSort sort;
        ListGrouping grouping;
        QStringList expected;
    } cases[] = {
        {"card number as a number",
         ListSort::Card,
         ListGrouping::None,
         {"00001", "00002", "00010", "00011"}},
        {"name, the Turkish way",
         ListSort::Name,
         ListGrouping::None,
         {"00001", "00002", "00010", "00011"}},
        {"hire date", ListSort::HireDate, ListGrouping::None, {"00011", "00001", "00002", "00010"}},
        {"register number",
         ListSort::RegisterNo,
         ListGrouping::None,
         {"00011", "00001", "00002", "00010"}},
        {"status name, then card",
         ListSort::Card,
         ListGrouping::Status,
         {"00001", "00011", "00002", "00010"}},
        {"department name, then name",
         ListSort::Name,
         ListGrouping::Department,
         {"00002", "00011", "00001", "00010"}},
        {"group name, then hire date",
         ListSort::HireDate,
         ListGrouping::Group,
         {"00011", "00001", "00010", "00002"}},
    };
    for (const auto& c : cases) {
        PersonListFilter filter;
        filter.sort = c.sort;
        filter.grouping = c.grouping;
        EXPECT_EQ(cards(filter), c.expected) << c.name;
    }
}

TEST_F(PersonListTest, TypedValuesNeverBecomeSqlText) {
    PersonListFilter filter;
    filter.firstName = "A\"li' or 1=1";
    filter.surname = "Y\\z";
    filter.registerNo = "S\"1";
    filter.bloodGroup = "A Rh(+)";
    db::Params params;
    const QString sql = PersonListQuery(filter, kToday, params);
    for (const QString& typed :
         {filter.firstName, filter.surname, filter.registerNo, filter.bloodGroup})
        EXPECT_FALSE(sql.contains(typed)) << typed.toStdString();
    EXPECT_EQ(params.size(), 4);
    EXPECT_TRUE(cards(filter).isEmpty());
}

TEST_F(PersonListTest, NamesOfCodeEntriesFollowThePersonsColumns) {
    PersonListFilter filter;
    filter.card = "00010";
    const db::Rows rows = ListPersonsForReport(dm(), filter, kToday);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, "GRUPAD").toString(), "Merkez");
    EXPECT_EQ(rows.value(0, "BOLUMAD").toString(), "Üretim");
    EXPECT_EQ(rows.value(0, "DURUMAD").toString(), "Sözleşmeli");
    EXPECT_EQ(rows.value(0, "FIRMAAD").toString(), "Anadolu");
    EXPECT_TRUE(rows.value(0, "SERVISAD").isNull());
    for (const ListColumn& c : PersonListColumns())
        EXPECT_GE(rows.column(c.field), 0) << c.field;
}

TEST_F(PersonListTest, PrintShowsOneCountedGroupPerStatus) {
    PersonListLayout layout;
    layout.caption = "Personel Listesi";
    layout.fields[0] = {true, 3, "240", "90", 0};  // salary, right aligned
    layout.fields[1] = {true, 1, "340", "120", 1}; // department, no heading key
    layout.fields[2] = {false, 5, "", "", -1};     // off: its empty numbers do not matter
    layout.headings[3] = "Maaş";
    PersonListFilter filter;
    filter.grouping = ListGrouping::Status;
    ReportInput in;
    in.rows = ListPersonsForReport(dm(), filter, kToday);
    in.now = QDateTime(kToday, QTime(9, 30));
    const PreparedReport r = PrepareReport(TRPListF(layout, filter.grouping), in);
    ASSERT_EQ(r.pages.size(), 1u);
    const QStringList text = r.pageText(0);
    const QStringList expected = {
        "Personel Listesi",
        "Rapor Tarihi ve Saati : 01.06.2024 / 09:30",
        "Durum : Kadrolu",
        "Kart No | Adı Soyadı | Maaş",
        "00001 | Ali Yılmaz | 30.000,00 | Üretim",
        "00011 | Zafer Ak | Depo",
        "Listelenen Kayıt Sayısı : 2",
        "Durum : Sözleşmeli",
        "Kart No | Adı Soyadı | Maaş",
        "00002 | Ayşe Kaya | Depo", // a zero salary prints blank
        "00010 | Çağrı Öz | Üretim",
        "Listelenen Kayıt Sayısı : 2",
        "Sayfa : 1",
    };
    EXPECT_EQ(text, expected);
}

TEST(PersonListLayoutTest, SettingsReadBackAndEmptyNumbersStop) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Options.ini");
    const PersonListLayout absent = ReadPersonListLayout(file);
    EXPECT_TRUE(absent.portrait && absent.rowLines && absent.colLines);
    EXPECT_FALSE(absent.fields[9].checked);
    EXPECT_EQ(absent.fields[9].field, -1);

    PersonListLayout l;
    l.caption = "İşten Ayrılan Personeller";
    l.fontName = "DejaVu Serif";
    l.captionFontSize = 16;
    l.captionBackColor = QColor("#d9e2f3");
    l.portrait = false;
    l.colLines = false;
    l.fields[4] = {true, 17, "400", "80", 2};
    l.fields[5] = {false, 3, "9", "9", 0};
    WritePersonListLayout(l, file);
    const PersonListLayout back = ReadPersonListLayout(file);
    EXPECT_EQ(back.caption, l.caption);
    EXPECT_EQ(back.fontName, l.fontName);
    EXPECT_EQ(back.captionFontSize, 16);
    EXPECT_EQ(back.captionBackColor, l.captionBackColor);
    EXPECT_FALSE(back.portrait);
    EXPECT_TRUE(back.rowLines);
    EXPECT_FALSE(back.colLines);
    EXPECT_TRUE(back.fields[4].checked);
    EXPECT_EQ(back.fields[4].field, 17);
    EXPECT_EQ(back.fields[4].left, "400");
    EXPECT_EQ(back.fields[4].alignment, 2);
    // A field that is off keeps no choice.
    EXPECT_EQ(back.fields[5].field, -1);
    EXPECT_EQ(back.fields[5].alignment, -1);

    l.fields[4].width = "";
    EXPECT_THROW(WritePersonListLayout(l, file), ReportError);
    EXPECT_THROW(TRPListF(l, ListGrouping::None), ReportError);
}
