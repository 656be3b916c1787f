// The personnel list's spreadsheet file read back by LibreOffice gives the shown columns'
// cells, Turkish letters included. Skipped (exit code 77) where soffice is not installed.

#include "reports/PersonList.h"
#include "support/SpreadsheetReadBack.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int columnIndex(const char* field) {
    const auto& columns = reports::PersonListColumns();
    for (int i = 0; i < int(columns.size()); ++i)
        if (QLatin1String(columns[i].field) == QLatin1String(field))
            return i;
    return -1;
}

} // namespace

TEST(PersonListSheetTest, ShownColumnsComeBackAsTheSameCells) {
    db::Rows rows;
    rows.columns = {"PKNO", "AD", "SOYAD", "IGTARIH", "MAAS", "BOLUMAD", "ICTARIH", "ADRES"};
    rows.data.push_back({"00012", "Şükrü", "Işıkoğlu", QDate(2021, 3, 4), 30000.5, "Üretim Ğİöç",
                         QVariant(), "Gül Sk. No:3"});
    rows.data.push_back({"00007", "Ayşe", QVariant(), QDate(2019, 12, 31), QVariant(), "Depo",
                         QDate(2024, 2, 29), QVariant()});
    // The address column is hidden in the list window, so it is not written.
    const std::vector<int> shown = {
        columnIndex("PKNO"), columnIndex("AD"),      columnIndex("SOYAD"),  columnIndex("IGTARIH"),
        columnIndex("MAAS"), columnIndex("BOLUMAD"), columnIndex("ICTARIH")};
    QTemporaryDir dir;
    const QString file = dir.filePath("Perlist.xls");
    ASSERT_TRUE(reports::WritePersonListSheet(rows, shown, file));
    const QStringList expected = {
        "Kart No,Ad,Soyad,İşe Gir. Tar.,Maaşı,Bölümü,İşten Çıkış Tarihi",
        "00012,Şükrü,Işıkoğlu,04.03.2021,\"30000,5\",Üretim Ğİöç,",
        "00007,Ayşe,,31.12.2019,,Depo,29.02.2024",
    };
    const QStringList lines = ReadBackThroughLibreOffice(file, dir.path());
    ASSERT_EQ(lines.size(), expected.size()) << "soffice read nothing";
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(lines[r].trimmed().toStdString(), expected[r].toStdString());
    EXPECT_FALSE(reports::WritePersonListSheet(rows, shown, dir.filePath("none/Perlist.xls")));
}
