#include "personnel/PersonnelFixture.h"

#include "reports/ReportEngine.h"
#include "reports/TemplateFile.h"
#include "ui/MessageRecorder.h"
#include "ui/payroll/TAvansDuzeltF.h"
#include "ui/payroll/TAvansGirisF.h"
#include "ui/payroll/TAvansRAF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct PayrollWindows {
    PersonnelFixture f;

    PayrollWindows() {
        f.dm().exec("insert into AVTUR (KOD, TUR, ISARET) values (1, 'Avans', '-')");
        f.dm().exec("insert into AVTUR (KOD, TUR, ISARET) values (2, 'Prim', '+')");
        const std::tuple<const char*, const char*, QVariant> persons[] = {
            {"1", "Ali", 1000.0}, {"2", "Veli", 0.0}, {"3", "Can", 2500.0}};
        for (const auto& [card, name, salary] : persons) {
            f.addPerson(card, name);
            f.dm().exec("update KIMLIK set MAAS = ? where PKNO = ?", {salary, card});
        }
    }
    QStringList amounts() {
        const db::Rows r = f.dm().select("select PKNO, MIKTAR from AVANS order by PKNO");
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString() + " " + QString::number(r.value(i, 1).toDouble());
        return out;
    }
};

QPushButton* buttonWithText(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    throw std::runtime_error("no button " + text.toStdString());
}

QStringList texts(const MessageRecorder& m) {
    QStringList out;
    for (const ui::MessageRequest& r : m.messages)
        out << r.text;
    return out;
}

} // namespace

TEST(TAvansGirisF, BulkEntryChecksInOrderThenWritesARateOfEachSalary) {
    PayrollWindows w;
    TAvansGirisF window(w.f.dm());
    MessageRecorder messages;
    QPushButton* add = child<QPushButton>(window, "bulkAdd");

    add->click(); // no kind
    child<QComboBox>(window, "kind")->setCurrentText("Prim");
    child<QCheckBox>(window, "rateMode")->setChecked(true);
    add->click(); // no rate
    child<QLineEdit>(window, "rate")->setText("10");
    add->click(); // nobody chosen
    EXPECT_EQ(texts(messages),
              (QStringList{"Türü alnını boş bırakamazsınız. Lütfen tür seçiniz..!",
                           "Oranı alnını boş bırakamazsınız. Lütfen oran giriniz..!",
                           "Eklem işleminin yapılabilmesi için enaz bir tane Personel "
                           "seçmelisiniz..!"}));
    EXPECT_EQ(messages.titles(), QStringList(3, "Eksik Alan Bilgisi"));
    EXPECT_FALSE(child<QLineEdit>(window, "amount")->isEnabled());

    buttonWithText(window, ">>")->click();
    messages.messages.clear();
    add->click();
    EXPECT_EQ(w.amounts(), (QStringList{"1 100", "3 250"}));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, "İşlem Sonucu");
    EXPECT_EQ(messages.messages[0].text, "Personel Prim giriş işlemi başarıyla tamamlandı..!");

    // Without the rate a zero amount is refused.
    child<QCheckBox>(window, "rateMode")->setChecked(false);
    messages.messages.clear();
    add->click();
    EXPECT_EQ(texts(messages), QStringList{"Verilecek Miktar alnını boş bırakamazsınız. Lütfen "
                                           "Verilecek Miktarı giriniz..!"});
}

TEST(TAvansGirisF, TypedAmountsAreWrittenWithTheKindsSignAndCleared) {
    PayrollWindows w;
    TAvansGirisF window(w.f.dm());
    MessageRecorder messages;
    auto* model = qobject_cast<QStandardItemModel*>(child<QTableView>(window, "persons")->model());
    ASSERT_EQ(model->rowCount(), 3);
    // Active persons by name: Ali (1), Can (3), Veli (2).
    EXPECT_EQ(model->item(1, 0)->text(), "3");
    model->item(0, 5)->setText("40");
    model->item(1, 5)->setText("2,5");
    child<QComboBox>(window, "typedKind")->setCurrentText("Avans");
    child<QPushButton>(window, "typedAdd")->click();
    EXPECT_EQ(w.amounts(), (QStringList{"1 -40", "3 -2.5"}));
    EXPECT_EQ(messages.titles(), QStringList{"İşlem Sonucu"});
    EXPECT_TRUE(model->item(0, 5)->text().isEmpty());
}

TEST(TAvansDuzeltF, SavesANewRowAndACorrectionWithTheSignOfTheChosenKind) {
    PayrollWindows w;
    MessageRecorder messages;
    {
        TAvansDuzeltF window(w.f.dm(), "1", "Ali", "Yılmaz");
        child<QComboBox>(window, "kind")->setCurrentText("Avans");
        buttonWithText(window, "K&aydet")->click();
        EXPECT_EQ(texts(messages), QStringList{"Miktarı alanını boş bırakamazsınız. Lütfen "
                                               "miktarı alanını giriniz..!"});
        child<QLineEdit>(window, "amount")->setText("250");
        buttonWithText(window, "K&aydet")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    EXPECT_EQ(w.amounts(), QStringList{"1 -250"});

    const db::Rows rows =
        w.f.dm().select("select AVANS.KOD, TARIH, VTARIH, TURKOD, TUR, MIKTAR from AVANS, AVTUR "
                        "where AVANS.TURKOD = AVTUR.KOD");
    TAvansDuzeltF window(w.f.dm(), "1", "Ali", "Yılmaz", rows.value(0, "KOD").toInt(),
                         payroll::AmountRowFrom(rows, 0));
    EXPECT_EQ(child<QLineEdit>(window, "amount")->text(), "250");
    child<QComboBox>(window, "kind")->setCurrentText("Prim");
    buttonWithText(window, "K&aydet")->click();
    EXPECT_EQ(w.amounts(), QStringList{"1 250"});
}

TEST(TAvansRAF, ExportWritesTheWorkbookOfTheChosenRows) {
    PayrollWindows w;
    const QDate day(2024, 3, 5);
    payroll::AddAmountRow(w.f.dm(), "1", {day, day, 10, payroll::KindByName(w.f.dm(), "Prim")});
    Settings settings;
    TAvansRAF window(w.f.dm(), settings);
    const QList<QDateEdit*> range = window.findChildren<QDateEdit*>(); // start, end
    ASSERT_EQ(range.size(), 2);
    range[0]->setDate(day.addDays(-4));
    range[1]->setDate(day);
    QTemporaryDir dir;
    ASSERT_TRUE(window.exportTo(dir.filePath("rapor.xml")));
    QFile file(dir.filePath("rapor.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<Data ss:Type=\"String\">TUR : Prim</Data>"));
    EXPECT_FALSE(window.exportTo(dir.filePath("yok/rapor.xml")));
}

TEST(TAvansRAF, TheReportTemplatePrintsTheRowsAndTheirTotal) {
    PayrollWindows w;
    const QDate day(2024, 3, 5);
    payroll::AddAmountRow(w.f.dm(), "1", {day, day, 1250, payroll::KindByName(w.f.dm(), "Prim")});
    payroll::AddAmountRow(w.f.dm(), "3", {day, day, 50, payroll::KindByName(w.f.dm(), "Avans")});
    payroll::EarningReportSettings s;
    s.start = day;
    s.end = day;
    reports::ReportInput input;
    input.rows = payroll::EarningReportRows(w.f.dm(), s);
    input.variables["ARALIK"] = "05.03.2024 - 05.03.2024";
    const reports::PreparedReport report =
        reports::PrepareReport(reports::LoadTemplate(SourcePath("Report/Avans.frf")), input);
    ASSERT_EQ(report.pages.size(), 1u);
    const QString page = report.pageText(0).join('\n');
    EXPECT_TRUE(page.contains("Tarih Aralığı : 05.03.2024 - 05.03.2024")) << page.toStdString();
    EXPECT_TRUE(page.contains("1.250,00")) << page.toStdString();
    EXPECT_TRUE(page.contains("-50,00")) << page.toStdString();
    EXPECT_TRUE(page.contains("Toplam : 1.200,00")) << page.toStdString();
}
