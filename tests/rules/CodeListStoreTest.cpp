#include "rules/CodeLists.h"
#include "rules/CodeLookup.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rules;

namespace {

bool columnExists(TDmod& dm, const QString& table, const QString& column) {
    return dm.scalar("select count(*) from rdb$relation_fields where rdb$relation_name = ? "
                     "and trim(rdb$field_name) = ?",
                     {table, column})
               .toInt() > 0;
}

QStringList fieldColumnsPresent(TDmod& dm, int code) {
    const QString k = QString::number(code);
    const std::pair<const char*, QString> columns[] = {
        {"PUANTAJ", "SAAT" + k},  {"PUANTAJ", "DAKIKA" + k}, {"PUANTAJ", "GUN" + k},
        {"UCRETLER", "SAAT" + k}, {"UCRETLER", "GUN" + k},   {"UCRETLER", "UCRET" + k}};
    QStringList present;
    for (const auto& [table, column] : columns)
        if (columnExists(dm, table, column))
            present << QString(table) + "." + column;
    return present;
}

} // namespace

TEST(SimpleCodeListTest, EveryListAddsRenamesAndDeletesByName) {
    TestDatabase t;
    for (SimpleList which :
         {SimpleList::Bolum, SimpleList::Servis, SimpleList::Gorev, SimpleList::Durum}) {
        SimpleCodeList list(t.dm(), which);
        SCOPED_TRACE(list.table().toStdString());
        EXPECT_EQ(list.add("Üretim \"A\" Şube"), 1);
        EXPECT_EQ(list.add("Ambalaj"), 2);
        EXPECT_TRUE(list.nameTaken("Üretim \"A\" Şube"));
        EXPECT_FALSE(list.nameTaken("Üretim \"A\" Şube", QString("Üretim \"A\" Şube")))
            << "renaming a row to its own name is accepted";
        EXPECT_TRUE(list.nameTaken("Ambalaj", QString("Üretim \"A\" Şube")));

        list.rename(2, "Depo");
        const std::vector<CodeRow> rows = list.rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].name, "Depo"); // ordered by name
        EXPECT_EQ(rows[1].name, "Üretim \"A\" Şube");

        list.removeByName("Depo");
        EXPECT_EQ(list.rows().size(), 1u);
        EXPECT_EQ(list.add("Kalite"), 2) << "the largest code plus one";
        list.removeAll();
        EXPECT_TRUE(list.rows().empty());
        EXPECT_EQ(list.add("Yeni"), 1);
    }
}

TEST(CompaniesTest, AtMostOneCompanyCarriesTheDefaultMark) {
    TestDatabase t;
    Companies c(t.dm());
    Company a{0, "Anadolu \"Tekstil\" A.Ş.", "Cad. 1", "1", "2", "3", "İzmir", "Bornova", "99"};
    a.isDefault = true;
    Company b{0, "Batı Gıda"};
    b.isDefault = true;
    EXPECT_EQ(c.add(a), 1);
    EXPECT_EQ(CompanyPanelText(t.dm()), "Firma : Anadolu \"Tekstil\" A.Ş.");
    EXPECT_EQ(c.add(b), 2);
    EXPECT_EQ(CompanyPanelText(t.dm()), "Firma : Batı Gıda");
    EXPECT_FALSE(c.byName(a.name)->isDefault);
    EXPECT_EQ(c.byName(a.name)->district, "Bornova");

    b.isDefault = false;
    b.name = "Batı Gıda Ltd.";
    c.change("Batı Gıda", b);
    EXPECT_EQ(CompanyPanelText(t.dm()), "Firma : ") << "the default changed unticked: no default";
    EXPECT_TRUE(c.byName("Batı Gıda Ltd."));
    EXPECT_EQ(c.names().size(), 2);

    c.removeByName("Batı Gıda Ltd.");
    EXPECT_EQ(c.names(), QStringList{a.name});
    c.removeAll();
    EXPECT_TRUE(c.names().isEmpty());
}

TEST(PayrollFieldsTest, AFieldAndItsSixColumnsAreMadeAndRemovedTogether) {
    TestDatabase t;
    PayrollFields f(t.dm());
    const int normal = f.create({0, "Normal Çalışma", "NÇ", "N", 0, 1});
    const int overtime = f.create({0, "Fazla \"Mesai\"", "FM", "M", 50, 2});
    EXPECT_EQ(normal, 1);
    EXPECT_EQ(overtime, 2);
    EXPECT_EQ(fieldColumnsPresent(t.dm(), 2).size(), 6);

    f.change({2, "Fazla Mesai %50", "FM50", "M", 50, 2});
    EXPECT_EQ(f.list().at(1).name, "Fazla Mesai %50");
    EXPECT_EQ(f.list().at(1).surcharge, 50);

    t.dm().exec("insert into puantaj (pkno, saat2, dakika2) values ('1', '01:00', 60)");
    f.remove(2);
    EXPECT_TRUE(fieldColumnsPresent(t.dm(), 2).isEmpty());
    EXPECT_EQ(f.list().size(), 1u);

    EXPECT_EQ(f.create({0, "Gece", "G", "M", 25, 2}), 2) << "the code of the last field is reused";
    EXPECT_EQ(fieldColumnsPresent(t.dm(), 2).size(), 6);
    EXPECT_TRUE(t.dm().scalar("select dakika2 from puantaj").isNull())
        << "the new columns start empty";
}

TEST(PayrollFieldsTest, AFailedCreationLeavesNoFieldBehind) {
    TestDatabase t;
    // A column of the next code already exists, so adding the columns fails.
    t.dm().exec("alter table puantaj add dakika1 integer");
    PayrollFields f(t.dm());
    EXPECT_THROW(f.create({0, "Normal", "N", "N", 0, 1}), db::DbError);
    EXPECT_TRUE(f.list().empty());
    EXPECT_FALSE(columnExists(t.dm(), "PUANTAJ", "SAAT1"));
}

TEST(ExtraKindsTest, LowestFreeCodeAndAtMostSixKinds) {
    TestDatabase t;
    ExtraKinds k(t.dm());
    for (const char* name : {"Avans", "Prim", "Yol", "Yemek"})
        k.add(name, "+");
    k.remove(3);
    EXPECT_EQ(k.add("Kira \"Ev\"", "-"), 3);
    EXPECT_EQ(k.add("İkramiye", "+"), 5);
    EXPECT_EQ(k.add("Ceza", "-"), 6);
    EXPECT_EQ(k.add("Yedinci", "+"), std::nullopt);
    EXPECT_EQ(k.list().size(), 6u);
    EXPECT_EQ(k.list().at(2).name, "Kira \"Ev\"");
    EXPECT_EQ(k.list().at(2).sign, "-");
    EXPECT_TRUE(k.nameTaken("Prim", QString("Avans")));
    k.change(3, "Kira", "+");
    EXPECT_EQ(k.list().at(2).sign, "+");
    k.removeAll();
    EXPECT_EQ(k.add("Avans", "-"), 1);
}

TEST(CodeLookupTest, CodesAreResolvedByNameAndZeroWhenMissing) {
    TestDatabase t;
    PayrollFields(t.dm()).create({0, "Normal \"N\"", "N", "N", 0, 1});
    EXPECT_EQ(CodeByName(t.dm(), "BORDRO", "Normal \"N\""), 1);
    EXPECT_EQ(CodeByName(t.dm(), "BORDRO", "Yok"), 0);
    EXPECT_EQ(NameByCode(t.dm(), "BORDRO", 1), "Normal \"N\"");
    EXPECT_EQ(NamesInCodeOrder(t.dm(), "BORDRO"), QStringList{"Normal \"N\""});
    EXPECT_THROW(CodeByName(t.dm(), "BORDRO; drop", "x"), db::DbError);
}
