// The review's spreadsheet file read back by LibreOffice gives the grid's captions and values,
// Turkish letters included. Skipped (exit code 77) where soffice is not installed.

#include "ReviewFixture.h"
#include "support/SpreadsheetReadBack.h"

#include <gtest/gtest.h>

TEST(ReviewReadBackTest, LibreOfficeReadsTheListedRowsBack) {
    ReviewFixture f;
    f.addPerson("00123", QString::fromUtf8("Şükrü"), QString::fromUtf8("Işıkoğlu"), 1);
    f.addRow("00123", ReviewFixture::day(1),
             {{"GIRIS", "08:10"},
              {"CIKIS", "17:00"},
              {"SAAT1", "08:00"},
              {"SAAT7", "01:30"},
              {"GECS", "00:10"},
              {"SSKD", 1},
              {"STATUS", QString::fromUtf8("Geç Kaldı")}});
    f.addRow("00123", ReviewFixture::day(2), {{"DEVAMSIZLIKS", "08:00"}});
    timesheet::ReviewFilter filter;
    filter.start = ReviewFixture::day(1);
    filter.end = ReviewFixture::day(2);
    const QList<timesheet::ReviewColumn> columns = timesheet::ReviewColumns(f.dm());
    const db::Rows rows = timesheet::ReviewRows(f.dm(), filter, timesheet::OvertimeFields(f.dm()));
    QTemporaryDir dir;
    const QString file = dir.filePath("Bilgi.xls");
    ASSERT_TRUE(timesheet::ExportReview(columns, rows, file));
    EXPECT_FALSE(timesheet::ExportReview(columns, rows, dir.filePath("yok/Bilgi.xls")));

    const QStringList expected{
        QString::fromUtf8("Kart No,Adı,Soyadı,Tarih,Giriş,Çıkış,A1,A2,A3,A4,A5,A6,A7,Dvms.,Geç,"
                          "Eksik,Erk.,D.Ceza,Geç C.,Ek.Cz.,Er.Cz.,SSK,Durum"),
        QString::fromUtf8("00123,Şükrü,Işıkoğlu,01.04.2030,08:10,17:00,08:00,,,,,,01:30,,00:10,"
                          ",,,,,,1,Geç Kaldı"),
        QString::fromUtf8("00123,Şükrü,Işıkoğlu,02.04.2030,,,,,,,,,,08:00,,,,,,,,,"),
    };
    const QStringList read = ReadBackThroughLibreOffice(file, dir.path());
    ASSERT_EQ(read.size(), expected.size()) << "soffice read nothing";
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(read[r].trimmed(), expected[r]) << r;
}
