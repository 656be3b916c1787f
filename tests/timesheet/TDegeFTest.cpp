#include "ReviewFixture.h"

#include "core/AppPaths.h"
#include "ui/MessageRecorder.h"
#include "ui/ReportRecorder.h"
#include "ui/timesheet/TDegeF.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>

#include <gtest/gtest.h>

TEST(TDegeF, EveryChangeReListsAndTheReportAndExportNeedTheReportRight) {
    ReviewFixture f;
    f.addPerson("00123", "Ali", "Kaya", 1);
    f.addPerson("00045", "Veli", "Ak", 2);
    const QDate today = QDate::currentDate();
    f.addRow("00123", today, {{"GECD", 10}});
    f.addRow("00045", today);
    f.addRow("00045", today.addDays(-1), {{"GECD", 5}});
    f.dm().exec("insert into KULLANICI (KAD, RAPOR) values ('AYSE', 0)");
    Session session(f.dm());
    session.setUser("AYSE");
    Settings settings;
    TDegeF window(session, settings);

    EXPECT_EQ(window.listedCount(), 2); // both dates are today
    child<QComboBox>(window, "status")->setCurrentText("Geç Kalanlar");
    EXPECT_EQ(window.listedCount(), 1);
    child<QLineEdit>(window, "card")->setText("00045");
    EXPECT_EQ(window.listedCount(), 0);
    child<QComboBox>(window, "status")->setCurrentText("Tümü");
    EXPECT_EQ(window.listedCount(), 1);
    EXPECT_EQ(personnel::CardInputNumber(window.filter().card), 45);

    MessageRecorder messages;
    for (const char* caption : {"&Rapor", "&Aktar"})
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == caption)
                b->click();
    EXPECT_EQ(messages.titles(), QStringList(2, "Yetki Kısıtlaması"));
}

// "&Rapor" and F2 preview the template of the chosen order and status, prepared over the
// listed rows.
TEST(TDegeF, RaporAndF2PreviewTheTemplateOfTheOrderAndStatus) {
    ReviewFixture f;
    // The program folder is the fixture's; its Report folder is the one of the sources.
    ASSERT_TRUE(QFile::link(SourcePath("Report"), ProgramPath("Report")));
    f.addPerson("00123", "Ali", "Kaya", 1);
    f.addPerson("00045", "Veli", "Ak", 2);
    const QDate today = QDate::currentDate();
    f.addRow("00123", today, {{"GIRIS", "08:10"}, {"GECS", "00:10"}, {"GECD", 10}});
    f.addRow("00045", today, {{"GIRIS", "08:05"}, {"GECS", "00:05"}, {"GECD", 5}});
    f.addRow("00045", today.addDays(-1), {{"GECS", "00:20"}, {"GECD", 20}}); // not listed
    f.dm().exec("insert into KULLANICI (KAD, RAPOR) values ('AYSE', -1)");
    Session session(f.dm());
    session.setUser("AYSE");
    Settings settings;
    TDegeF window(session, settings);
    child<QComboBox>(window, "status")->setCurrentText("Geç Kalanlar");
    for (QRadioButton* b : window.findChildren<QRadioButton*>())
        if (b->text() == "Ad Soyad, Tarih, Saat")
            b->click();
    ASSERT_EQ(window.filter().order, timesheet::ReviewOrder::Name);
    ASSERT_EQ(window.listedCount(), 2);

    MessageRecorder messages;
    ReportRecorder reports;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == "&Rapor")
            b->click();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    ASSERT_EQ(reports.reports.size(), 1);
    const ReportRecorder::Report& late = reports.reports.last();
    EXPECT_EQ(late.templateName, "APuantajGec.frf");
    EXPECT_EQ(late.templateName, timesheet::ReviewTemplateName(timesheet::ReviewOrder::Name,
                                                               timesheet::ReviewStatus::Late));
    EXPECT_EQ(late.output, reports_ui::Output::Preview);
    ASSERT_EQ(late.pages.size(), 1);
    const QStringList text = late.pages[0].split('\n');
    EXPECT_TRUE(text.contains("Puantaj Bilgileri - Geç Kalanlar"));
    EXPECT_TRUE(text.contains("Adı Soyadı : Ali Kaya | Bölümü : Üretim"));
    const QString day = today.toString("dd.MM.yyyy");
    EXPECT_EQ(text.filter(QRegularExpression("^" + QRegularExpression::escape(day) +
                                             " \\| .* \\| 00123 \\| 08:10 \\| 00:10$"))
                  .size(),
              1)
        << late.pages[0].toStdString();
    EXPECT_TRUE(text.contains("Genel Toplam | 00:15")) << late.pages[0].toStdString();
    EXPECT_TRUE(text.contains("Toplam Kayıt : 2"));

    child<QComboBox>(window, "status")->setCurrentText("Tümü");
    for (QRadioButton* b : window.findChildren<QRadioButton*>())
        if (b->text() == "Bölüm, Tarih, Saat")
            b->click();
    for (QShortcut* key : window.findChildren<QShortcut*>())
        if (key->key() == QKeySequence(Qt::Key_F2))
            emit key->activated();
    ASSERT_EQ(reports.reports.size(), 2);
    EXPECT_EQ(reports.reports.last().templateName, "BPuantajGenel.frf");
    EXPECT_TRUE(reports.reports.last().pages.value(0).contains("Bölümü : Depo"));
}
