// An exported entry/exit list read back by LibreOffice gives the same cells, Turkish letters
// included. Skipped (exit code 77) where soffice is not installed.

#include "support/SpreadsheetReadBack.h"
#include "attendance/EntryExitExport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SpreadsheetReadBackTest, LibreOfficeReadsTheCellsBack) {
    QTemporaryDir dir;
    attendance::EntryExitListRow pair;
    pair.card = "00012";
    pair.name = QString::fromUtf8("Şükrü");
    pair.surname = QString::fromUtf8("Işıkoğlu");
    pair.entryDate = QDate(2024, 4, 3);
    pair.entryTime = "08:00";
    pair.exitDate = QDate(2024, 4, 4);
    pair.exitTime = "01:05";
    pair.exitKind = "E";
    pair.group = QString::fromUtf8("Gece Vardiyası");
    pair.department = QString::fromUtf8("Üretim Ğİöç");
    attendance::EntryExitListRow exitOnly;
    exitOnly.card = "00007";
    exitOnly.exitDate = QDate(2024, 4, 3);
    exitOnly.exitTime = "17:00";
    const QString file = attendance::SpreadsheetFileName(dir.filePath("liste"));
    ASSERT_TRUE(attendance::ExportEntryExitList({pair, exitOnly}, file));
    const QStringList rows{
        QString::fromUtf8("Kart No,Adı,Soyadı,Giriş Tarihi,Giriş Saati,Giriş Türü,Giriş Tuşu,"
                          "Çıkış Tarihi,Çıkış Saati,Çıkış Türü,Çıkış Tuşu,Grubu,Bölümü"),
        QString::fromUtf8("00012,Şükrü,Işıkoğlu,03.04.2024,08:00,,,04.04.2024,01:05,E,,Gece "
                          "Vardiyası,Üretim Ğİöç"),
        "00007,,,,,,,03.04.2024,17:00,,,,",
    };

    const QStringList lines = ReadBackThroughLibreOffice(file, dir.path());
    ASSERT_EQ(lines.size(), rows.size()) << "soffice read nothing";
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(lines[r].trimmed(), rows[r]);
}
