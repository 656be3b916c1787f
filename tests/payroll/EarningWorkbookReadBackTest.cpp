// The extra earnings workbook read back by LibreOffice: merged captions, the lines and the
// group totals computed from their SUM formulas. Skipped (exit code 77) where soffice is not
// installed.

#include "payroll/EarningReport.h"
#include "support/SpreadsheetReadBack.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(EarningWorkbookReadBackTest, LibreOfficeShowsTheLinesAndComputesTheTotals) {
    QTemporaryDir dir;
    // The kind and the first name hold Turkish letters, but the expected rows show them plain
    // (Yakit Ucreti, Sukru), so the saved workbook already holds the folded text.
    const QString a = QString::fromUtf8("Yakıt Ücreti");
    const QString name = QString::fromUtf8("Şükrü");
    const QDate d(2024, 3, 7);
    // The kinds run A, A, Avans, A, and the expected rows show three groups. Only neighbouring
    // lines of one kind share a group, so the last line opens a second Yakit Ucreti group. Its
    // first total, 1250 + 2.5, comes back as 1,252.50, computed from the SUM formula.
    const QList<payroll::EarningLine> lines{
        {"00001", name, "Ak", d, 1250, a},
        {"00002", "Ali", "Can", d, 2.5, a},
        {"00003", "Veli", QString::fromUtf8("Işık"), d, -250, "Avans"},
        {"00004", "Can", "Er", d, 1, a}};
    const QString file = dir.filePath("rapor.xml");
    ASSERT_TRUE(payroll::SaveEarningWorkbook(lines, file));

    const QStringList expected{
        "Personel Ek Kazanc ve Kesinti Raporu,,,,",
        "TUR : Yakit Ucreti,,,,",
        "Kart No,Adi,Soyadi,Verilis Tarihi,Miktar",
        "00001,Sukru,Ak,07.03.2024,\"1,250.00\"",
        "00002,Ali,Can,07.03.2024,2.50",
        "Yakit Ucreti Toplami :,,,,\"1,252.50\"",
        ",,,,",
        "TUR : Avans,,,,",
        "Kart No,Adi,Soyadi,Verilis Tarihi,Miktar",
        "00003,Veli,Isik,07.03.2024,-250.00",
        "Avans Toplami :,,,,-250.00",
        ",,,,",
        "TUR : Yakit Ucreti,,,,",
        "Kart No,Adi,Soyadi,Verilis Tarihi,Miktar",
        "00004,Can,Er,07.03.2024,1.00",
        "Yakit Ucreti Toplami :,,,,1.00",
    };
    const QStringList read = ReadBackThroughLibreOffice(file, dir.path());
    // Extra rows after the expected ones are allowed. This check stops an empty read before the
    // loop indexes into it.
    ASSERT_GE(read.size(), expected.size()) << "soffice read nothing";
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(read[r].trimmed(), expected[r]) << r;
}
