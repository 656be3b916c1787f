// The general payroll and pay statement windows over wage rows written by the monthly
// computation: settings from Data/Options.ini, the grid's ticks, preview and print.
#include "MarchPayroll.h"
#include "core/Settings.h"
#include "payroll/GeneralPayroll.h"
#include "ui/MessageRecorder.h"
#include "ui/ReportRecorder.h"
#include "ui/payroll/PayrollFilterPage.h"
#include "ui/payroll/TGenelBordroAF.h"
#include "ui/payroll/TPusulaAF.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace payroll;
using F = TimesheetFixture;

namespace {

void click(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b->click();
    throw std::runtime_error("no button " + text.toStdString());
}

// Three persons with wage rows for March 2030, two departments; the general payroll's settings
// choose card number, name, the normal-work field's day, time and amount, and the net amount.
class PayrollWindows : public ::testing::Test {
protected:
    F f;
    Settings settings{f.home() + "/Data/Settings.ini"};

    void SetUp() override {
        ASSERT_TRUE(ComputeMarchPayroll(f, {"00001", "00002", "00003"}));

        const QDir home(f.home());
        home.mkpath("Data");
        home.mkpath("Report");
        QFile::copy(SourcePath("Report/Pusula.frf"), home.filePath("Report/Pusula.frf"));
        Settings options(OptionsFile());
        GeneralPayrollOptions o;
        o.widths = ColumnWidths{45, 50, 130, 35, 45, 75, 80, 90, 80, 70};
        PayrollCatalogue c = BuildPayrollCatalogue(f.dm(), o.widths);
        c.fixed[0].column.chosen = c.fixed[2].column.chosen = true;
        for (auto& cell : c.grid[0].cells)
            cell->chosen = true;
        c.payments[6].column.chosen = true;
        SaveGeneralPayrollSettings(options.file(), o, c, 0);
    }
};

TEST_F(PayrollWindows, GeneralPayrollOpensWithTheSavedChoicesAndPreviewsOrPrintsThem) {
    TGenelBordroAF window(f.dm(), settings);
    window.filterPage()->setPeriod(F::day(1), F::day(31));
    QTableWidget* grid = window.fieldGrid();
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(grid->item(0, c)->text(), "X") << c;
    EXPECT_EQ(grid->item(1, 1)->text(), "");

    ReportRecorder recorder;
    click(window, "Ö&nizleme");
    click(window, "&Yazdır");
    ASSERT_EQ(recorder.reports.size(), 2);
    EXPECT_EQ(recorder.reports[0].output, reports_ui::Output::Preview);
    EXPECT_EQ(recorder.reports[1].output, reports_ui::Output::Print);
    const QString page = recorder.reports[0].pages.join('\n');
    for (const char* text : {"Genel Maaş Bordrosu", "Tarih Aralığı : 01.03.2030 İle 31.03.2030",
                             "K. No", "Adı Soyadı", "Net Tutar", " Ad00001 Soyad", "00003"})
        EXPECT_TRUE(page.contains(text)) << text << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains("Bölüm :"));

    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text() == "Bölümler Arası Maliyet Raporu Göster")
            box->setChecked(true);
    click(window, "Ö&nizleme");
    ASSERT_EQ(recorder.reports.size(), 3);
    EXPECT_EQ(recorder.reports[2].pages.join('\n').count("Bölüm :"), 2);
}

TEST_F(PayrollWindows, GridClicksToggleTheirColumnAndSavedSettingsComeBack) {
    {
        TGenelBordroAF window(f.dm(), settings);
        QTableWidget* grid = window.fieldGrid();
        emit grid->cellClicked(0, 2); // the normal-work field's time off
        emit grid->cellClicked(1, 3); // the overtime field's amount on
        const QString name = grid->item(0, 0)->text();
        emit grid->cellClicked(0, 0); // the name column holds no choice
        EXPECT_EQ(grid->item(0, 2)->text(), "");
        EXPECT_EQ(grid->item(1, 3)->text(), "X");
        EXPECT_EQ(grid->item(0, 0)->text(), name);
        click(window, "&Ayarları Kaydet");
        EXPECT_EQ(grid->item(1, 3)->text(), "X"); // re-read after saving
    }
    TGenelBordroAF reopened(f.dm(), settings);
    const PayrollLayout layout = reopened.layout();
    QStringList sources;
    for (const PayrollColumn& c : layout.columns)
        sources << c.source.toUpper();
    EXPECT_TRUE(sources.contains("GUN1"));
    EXPECT_FALSE(sources.contains("SAAT1"));
    EXPECT_TRUE(sources.contains("UCRET2"));
}

TEST_F(PayrollWindows, PayStatementsGiveOnePagePerPersonOfThePeriod) {
    TPusulaAF window(f.dm(), settings);
    window.filterPage()->setPeriod(F::day(1), F::day(31));
    ReportRecorder recorder;
    click(window, "Ö&nizleme");
    click(window, "&Yazdır");
    ASSERT_EQ(recorder.reports.size(), 2);
    EXPECT_EQ(recorder.reports[0].templateName, "Pusula.frf");
    EXPECT_EQ(recorder.reports[1].output, reports_ui::Output::Print);
    ASSERT_EQ(recorder.reports[0].pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(recorder.reports[0].pages[p].contains(QString("0000%1").arg(p + 1)));

    // Not a computed period: no empty page, a message instead.
    window.filterPage()->setPeriod(F::day(2), F::day(31));
    MessageRecorder messages;
    click(window, "Ö&nizleme");
    click(window, "&Yazdır");
    EXPECT_EQ(recorder.reports.size(), 2);
    ASSERT_EQ(messages.messages.size(), 2);
    for (const ui::MessageRequest& m : messages.messages)
        EXPECT_TRUE(m.text.startsWith("Kayıt bulunamadı.")) << m.text.toStdString();
}

} // namespace
