#include "PersonnelFixture.h"

#include "core/ActivityLog.h"
#include "personnel/PersonRecord.h"

#include <gtest/gtest.h>

using namespace personnel;

namespace {

QMap<QString, int> countsOf(std::initializer_list<std::pair<QString, int>> pairs) {
    QMap<QString, int> m;
    for (const auto& [table, n] : pairs)
        m[table] = n;
    return m;
}

QMap<QString, int> sameForAll(int n) {
    QMap<QString, int> m;
    for (const QString& table : PersonnelFixture::dependentTables())
        m[table] = n;
    return m;
}

// Makes every change of a table fail, to see that nothing of a half-done change stays.
void breakTable(TDmod& dm, const QString& table, const QString& event) {
    db::Transaction tr = dm.begin();
    tr.execDdl("CREATE EXCEPTION E_TEST_" + event + " 'test failure'");
    tr.commit();
    db::Transaction tr2 = dm.begin();
    tr2.execDdl("CREATE TRIGGER T_TEST_" + event + " FOR " + table + " BEFORE " + event +
                " AS BEGIN EXCEPTION E_TEST_" + event + "; END");
    tr2.commit();
}

} // namespace

TEST(PersonRecordTest, SaveChecksRunInOrderAndCardNumbersAreUniqueAcrossPersonsAndSpecialCards) {
    PersonnelFixture f;
    f.addPerson("00012", "Ali");
    f.addPerson("20", "Veli");
    f.dm().exec("insert into MKART (KART, KTUR) values ('777', 'İzin Kartı')");
    PersonStore store(f.session());

    struct Case {
        const char* card;
        const char* name;
        QVariant group;
        QVariant department;
        const char* currentCard; // empty: a new person
        SaveCheck expected;
    } cases[] = {
        {"  ", "", QVariant(), QVariant(), "", SaveCheck::CardEmpty},
        {"30", " ", QVariant(), QVariant(), "", SaveCheck::NameEmpty},
        {"30", "Can", QVariant(), QVariant(), "", SaveCheck::GroupMissing},
        {"30", "Can", 1, QVariant(), "", SaveCheck::DepartmentMissing},
        {"12", "Can", 1, 1, "", SaveCheck::CardTaken},    // same PS as "00012"
        {"777", "Can", 1, 1, "", SaveCheck::SpecialCard}, // only a special card
        {" 30 ", "Can", 1, 1, "", SaveCheck::Passed},
        {"00012", "Ali", 1, 1, "00012", SaveCheck::Passed}, // own number in edit mode
        {"12", "Ali", 1, 1, "00012", SaveCheck::Passed},
        {"20", "Ali", 1, 1, "00012", SaveCheck::CardTaken},
        {"777", "Ali", 1, 1, "00012", SaveCheck::SpecialCard},
    };
    for (const Case& c : cases) {
        PersonValues p{
            {"PKNO", c.card}, {"AD", c.name}, {"GRUP", c.group}, {"BOLUM", c.department}};
        EXPECT_EQ(store.check(p, c.currentCard), c.expected) << c.card << " / " << c.currentCard;
    }
    EXPECT_EQ(DescribeSaveCheck(SaveCheck::SpecialCard).title, "Alan Çakışması");
    EXPECT_EQ(DescribeSaveCheck(SaveCheck::GroupMissing).column, "GRUP");
}

TEST(PersonRecordTest, ANewPersonIsStoredAsTyped) {
    PersonnelFixture f;
    PersonValues p = f.person(" 00012 ", "Ayşe", "Kaya");
    p["MAAS"] = 30000.0;
    p["MSUCRET"] = 0.0;
    p["KULIZIN"] = "  ";
    p["CCKSAY"] = "2";
    p["AYNO"] = "42 ";
    p["EGTDURUM"] = "İlkÖğretim";
    p["NCVTAR"] = QDate();
    PersonStore store(f.session());
    ASSERT_EQ(store.add(p, {}), SaveCheck::Passed);

    const PersonValues stored = store.read("00012");
    EXPECT_EQ(stored["PS"].toInt(), 12);
    EXPECT_EQ(stored["AD"].toString(), "Ayşe");
    EXPECT_EQ(stored["MAAS"].toDouble(), 30000.0);
    EXPECT_TRUE(stored["MSUCRET"].isNull());
    EXPECT_TRUE(stored["KULIZIN"].isNull());
    EXPECT_EQ(stored["CCKSAY"].toInt(), 2);
    EXPECT_EQ(stored["AYNO"].toString(), "42");
    EXPECT_EQ(stored["EGTDURUM"].toString(), "İlkÖğretim");
    EXPECT_TRUE(stored["NCVTAR"].isNull());
    EXPECT_TRUE(stored["ICTARIH"].isNull());
    EXPECT_EQ(stored["IGTARIH"].toDate(), QDate(2020, 1, 6));
    EXPECT_EQ(stored["SICILNO"].toString(), "");
}

TEST(PersonRecordTest, RenumberingMovesTheRowsOfEightTablesAndLeavesTransferredRows) {
    PersonnelFixture f;
    f.addPerson("100", "Ali");
    f.addPerson("200", "Veli");
    f.addDependentRows("100");
    f.addDependentRows("200");
    PersonStore store(f.session());

    PersonValues p = store.read("100");
    p["PKNO"] = "101";
    p["SOYAD"] = "Demir";
    ASSERT_EQ(store.change("100", p, {}), SaveCheck::Passed);

    EXPECT_TRUE(store.read("100").isEmpty());
    EXPECT_EQ(store.read("101")["PS"].toInt(), 101);
    EXPECT_EQ(store.read("101")["SOYAD"].toString(), "Demir");
    QMap<QString, int> moved = sameForAll(1);
    moved["EXTGC"] = moved["EXTHESAP"] = 0;
    EXPECT_EQ(f.dependentRowCounts("101"), moved);
    EXPECT_EQ(f.dependentRowCounts("100"), countsOf({{"GIRCIK", 0},
                                                     {"PUANTAJ", 0},
                                                     {"AVANS", 0},
                                                     {"UCRETLER", 0},
                                                     {"OZELIZIN", 0},
                                                     {"PERPLANMES", 0},
                                                     {"PERPLANTAT", 0},
                                                     {"ODEME", 0},
                                                     {"EXTGC", 1},
                                                     {"EXTHESAP", 1}}));
    EXPECT_EQ(f.dependentRowCounts("200"), sameForAll(1));
}

TEST(PersonRecordTest, AFailedRenumberingLeavesPersonAndRowsUnderTheOldNumber) {
    PersonnelFixture f;
    f.addPerson("100", "Ali");
    f.addDependentRows("100");
    breakTable(f.dm(), "ODEME", "UPDATE"); // the last table to move
    PersonStore store(f.session());

    PersonValues p = store.read("100");
    p["PKNO"] = "101";
    EXPECT_THROW(store.change("100", p, {}), db::DbError);
    EXPECT_FALSE(store.read("100").isEmpty());
    EXPECT_TRUE(store.read("101").isEmpty());
    EXPECT_EQ(f.dependentRowCounts("100"), sameForAll(1));
}

TEST(PersonRecordTest, DeletingRemovesEveryDependentRowOrNothing) {
    PersonnelFixture f;
    f.addPerson("100", "Ali");
    f.addPerson("200", "Veli");
    f.addDependentRows("100");
    f.addDependentRows("200");
    PersonStore store(f.session());

    store.remove("100");
    EXPECT_TRUE(store.read("100").isEmpty());
    EXPECT_EQ(f.dependentRowCounts("100"), sameForAll(0));
    EXPECT_EQ(f.dependentRowCounts("200"), sameForAll(1));

    breakTable(f.dm(), "EXTHESAP", "DELETE"); // the last table before the record
    EXPECT_THROW(store.remove("200"), db::DbError);
    EXPECT_FALSE(store.read("200").isEmpty());
    EXPECT_EQ(f.dependentRowCounts("200"), sameForAll(1));
}

TEST(PersonRecordTest, ChangesAreLoggedAsPersonnelRecordActivity) {
    PersonnelFixture f;
    PersonStore store(f.session());
    ASSERT_EQ(store.add(f.person("5", "Ali", "Kaya"), {}), SaveCheck::Passed);
    PersonValues p = store.read("5");
    p["PKNO"] = "6";
    ASSERT_EQ(store.change("5", p, {}), SaveCheck::Passed);
    store.remove("6");
    ASSERT_EQ(store.add(f.person("7", "Can", "Er"), {}), SaveCheck::Passed);
    ASSERT_EQ(store.add(f.person("7", "Can", "Er"), {}), SaveCheck::CardTaken);

    const QList<ActivityRecord> log = ReadActivityLog(ActivityLogPath("ADMIN"));
    QStringList messages;
    for (const ActivityRecord& r : log) {
        EXPECT_EQ(r.kind, int(ActivityKind::PersonnelRecords));
        messages << r.message;
    }
    EXPECT_EQ(messages, QStringList({"Yeni Kart Açma. Kart No : 5 Ali Kaya",
                                     "Kart Bilgisi Değiştirme. Kart No : 6 Ali Kaya",
                                     "Personel Kartı Silme. Kart No : 6 Ali Kaya",
                                     "Yeni Kart Açma. Kart No : 7 Can Er"}));
}

TEST(PersonRecordTest, PhotoIsStoredKeptClearedAndLimitedTo512KB) {
    EXPECT_TRUE(PhotoSizeAccepted(524288));
    EXPECT_FALSE(PhotoSizeAccepted(524289));

    PersonnelFixture f;
    PersonStore store(f.session());
    const QByteArray picture(524288, '\x42');
    ASSERT_EQ(store.add(f.person("1", "Ali"), {PhotoChange::Replace, picture}), SaveCheck::Passed);
    EXPECT_EQ(store.read("1")["RESIM"].toByteArray(), picture);

    PersonValues p = store.read("1");
    p["PKNO"] = "2";
    ASSERT_EQ(store.change("1", p, {PhotoChange::Keep, {}}), SaveCheck::Passed);
    EXPECT_EQ(store.read("2")["RESIM"].toByteArray(), picture);
    ASSERT_EQ(store.change("2", p, {PhotoChange::Clear, {}}), SaveCheck::Passed);
    EXPECT_TRUE(store.read("2")["RESIM"].isNull());

    EXPECT_THROW(store.change("2", p, {PhotoChange::Replace, QByteArray(524289, 'x')}),
                 std::invalid_argument);
}

TEST(PersonRecordTest, HourlyWageIsDerivedFromSalaryAndGroupWorkingTime) {
    struct Case {
        double salary;
        bool groupFound;
        QVariant minutes;
        std::optional<double> expected;
    } cases[] = {
        {30000, true, 13500, 133.33},
        {30000, false, QVariant(), 30000},
        {0, true, 13500, std::nullopt},
        {30000, true, 0, std::nullopt},
        {30000, true, QVariant(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DerivedHourlyWage(c.salary, c.groupFound, c.minutes), c.expected)
            << c.salary << " " << c.minutes.toInt();

    PersonnelFixture f;
    EXPECT_EQ(DerivedHourlyWage(f.dm(), 30000, "Merkez"), 133.33);
    EXPECT_EQ(DerivedHourlyWage(f.dm(), 30000, "Yok"), 30000);
}

TEST(PersonRecordTest, NamesStartWordsWithTurkishCapitals) {
    const std::pair<const char*, const char*> cases[] = {
        {"ali veli", "Ali Veli"},       {"ismail", "İsmail"},         {"ılgaz", "Ilgaz"},
        {"şule öztürk", "Şule Öztürk"}, {"aLi  can", "ALi  Can"},     {"", ""},
        {"ışık can", "Işık Can"},       {"çağrı ünal", "Çağrı Ünal"}, {"ilkay ıraz", "İlkay Iraz"},
        {"Işık İnce", "Işık İnce"},     {" ömer", " Ömer"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(CapitalizedName(typed), QString(expected)) << typed;
}
