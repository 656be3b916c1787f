#include "personnel/PersonnelFixture.h"

#include "common/IniFile.h"
#include "core/AppPaths.h"
#include "support/RunDays.h"
#include "transfer/LogoTransfer.h"
#include "ui/MessageRecorder.h"
#include "ui/ReportRecorder.h"
#include "ui/payroll/PaymentsPage.h"
#include "ui/payroll/TDonemDevirF.h"
#include "ui/payroll/TMaasArtirF.h"
#include "ui/payroll/TOdemeF.h"
#include "ui/payroll/TPerKidemF.h"
#include "ui/personnel/TPersonelF.h"
#include "ui/transfer/TTransferWinLogoF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QDate kMarch1(2030, 3, 1);
const QDate kMarch31(2030, 3, 31);

QPushButton* button(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    throw std::runtime_error("no button " + text.toStdString());
}

struct PayWindows {
    PersonnelFixture f;
    Settings settings{ProgramPath("Data/Settings.ini")};

    PayWindows() {
        f.addPerson("00001", "Ali", "Can");
        f.addPerson("00002", "Veli", "Can");
        f.dm().exec("update KIMLIK set MAAS = 1000");
        f.dm().exec("insert into DONEM (KOD, AD, BASTAR, BITTAR, GRUP) values (1, 'Mart', ?, ?, 1)",
                    {kMarch1, kMarch31});
    }
    double salary(const char* card) {
        return f.dm().scalar("select MAAS from KIMLIK where PKNO = ?", {card}).toDouble();
    }
};

} // namespace

TEST(TMaasArtirF, NoConditionAsksFirstThenRaisesAndReports) {
    PayWindows w;
    TMaasArtirF window(w.f.dm(), w.settings);
    child<QLineEdit>(window, "rate")->setText("10");
    MessageRecorder messages;
    button(window, "&Zam Yap")->click(); // answered No
    EXPECT_EQ(messages.titles(), QStringList{"Personel Maaş Zammı"});
    EXPECT_EQ(w.salary("00001"), 1000);

    messages.messages.clear();
    messages.answers = {QMessageBox::Yes};
    button(window, "&Zam Yap")->click();
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[1].text, "Personel maaş zamları başarıyla tamamlandı..!");
    EXPECT_EQ(messages.messages[1].icon, QMessageBox::Information);
    EXPECT_EQ(w.salary("00002"), 1100);

    // With a card bound the raise is asked for too, naming how many persons it changes.
    messages.messages.clear();
    child<QLineEdit>(window, "cardFrom")->setText("00002");
    button(window, "&Zam Yap")->click(); // answered No
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, "Seçilen 1 personelin maaşına %10 zam yapılsın mı?");
    EXPECT_EQ(w.salary("00002"), 1100);
    messages.answers = {QMessageBox::Yes};
    button(window, "&Zam Yap")->click();
    EXPECT_EQ(messages.messages.size(), 3);
    EXPECT_EQ(w.salary("00001"), 1100);
    EXPECT_EQ(w.salary("00002"), 1210);
}

// Enter in the window's inputs presses no button: a raise starts only from "Zam Yap", and
// the question before it answers No to Enter.
TEST(TMaasArtirF, EnterStartsNoRaiseAndTheQuestionDefaultsToNo) {
    PayWindows w;
    TMaasArtirF window(w.f.dm(), w.settings);
    window.show();
    QApplication::processEvents();
    for (QPushButton* b : window.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    auto* rate = child<QLineEdit>(window, "rate");
    rate->setText("10");
    rate->setFocus();
    MessageRecorder messages;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(rate, &enter);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(w.salary("00001"), 1000);

    // The real question box, answered by Enter.
    ui::SetMessageHandler({});
    QString defaultButton;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(box, &key);
        }
    });
    button(window, "&Zam Yap")->click();
    EXPECT_EQ(defaultButton, "&Hayır");
    EXPECT_EQ(w.salary("00001"), 1000);
}

// A user with reports alone may not pay: the payment window asks the right of the personnel
// records, as the raise and the carry-over do.
TEST(TPersonelF, PaymentsAskThePersonnelRight) {
    PayWindows w;
    w.f.addWageRow("00001", kMarch1, kMarch31, {{"NCUCRET", 100.0}});
    w.f.dm().exec("insert into KULLANICI (KAD, PASS, RAPOR) values ('RAPORCU', 'x', -1)");
    Session reporter(w.f.dm());
    reporter.setUser("RAPORCU");
    TPersonelF browser(reporter);
    browser.relist("00001");
    auto* page = browser.findChild<PaymentsPage*>();
    ASSERT_TRUE(page);
    child<QComboBox>(*page, "periodName")->setCurrentText("Mart");
    page->fill();
    ASSERT_TRUE(button(*page, "Maaş ve Mesai Ödemesi")->isEnabled());
    QStringList opened;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << d->windowTitle();
            d->reject();
        }
    });
    MessageRecorder messages;
    button(*page, "Maaş ve Mesai Ödemesi")->click();
    EXPECT_EQ(messages.titles(), QStringList{"Yetki Kısıtlaması"});
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_EQ(w.f.dm().scalar("select count(*) from ODEME").toInt(), 0);
}

TEST(TMaasArtirF, PreviewShowsOldAndNewSalariesWithoutWriting) {
    PayWindows w;
    QDir().mkpath(ProgramPath("Report"));
    ASSERT_TRUE(
        QFile::copy(SourcePath("Report/TRPerZamF.frf"), ProgramPath("Report/TRPerZamF.frf")));
    TMaasArtirF window(w.f.dm(), w.settings);
    child<QLineEdit>(window, "rate")->setText("5");
    ReportRecorder reports;
    button(window, "Önizleme")->click();
    ASSERT_EQ(reports.reports.size(), 1);
    const QString page = reports.reports[0].pages.value(0);
    EXPECT_TRUE(page.contains("Zam Oranı : % 005")) << page.toStdString();
    EXPECT_TRUE(page.contains("Ali Can"));
    EXPECT_TRUE(page.contains("1.050,00"));
    EXPECT_TRUE(page.contains("2.100,00")); // the sum of the new salaries
    EXPECT_EQ(w.salary("00001"), 1000);
}

TEST(PaymentsPage, FillsFromThePeriodAndSavesPaymentsThroughTheWindow) {
    PayWindows w;
    w.f.addPayrollFields({{"Normal Çalışma", "NÇ"}});
    w.f.addWageRow("00001", kMarch1, kMarch31,
                   {{"NCUCRET", 1000.0}, {"FMUCRET", 200.0}, {"UCRET1", 1000.0}});
    QString card = "00001";
    PaymentsPage page(w.f.dm(), [&] { return TOdemeF::Person{card, "Ali", "Can"}; });
    page.reload();
    child<QComboBox>(page, "periodName")->setCurrentText("Mart");
    page.fill();
    EXPECT_EQ(page.cellText(0, 0), "Normal Çalışma");
    EXPECT_EQ(page.cellText(0, 3), "1.000,00" + QString(QChar(0xA0)));
    EXPECT_EQ(page.totalText("Ödenecek Net Tutar"), "1.200,00" + QString(QChar(0xA0)));

    const payroll::PeriodRange march{kMarch1, kMarch31};
    for (const char* paid : {"300", "1.000,5"}) {
        const RunDays run;
        TOdemeF window(w.f.dm(), {"00001", "Ali", "Can"}, march, 1000.0, 200.0);
        const QDate shown = child<QDateEdit>(window, "overtimeDate")->date();
        EXPECT_EQ(shown, run.expected([](const QDate& d) { return d; }, shown));
        child<QLineEdit>(window, "salaryPayment")->setText(paid);
        button(window, "K&aydet")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    TOdemeF again(w.f.dm(), {"00001", "Ali", "Can"}, march, 1000.0, 200.0);
    EXPECT_EQ(child<QLineEdit>(again, "salaryPayment")->text(), "1.000,5");
    page.fill();
    EXPECT_EQ(page.totalText("Ödenen Maaş"), "1.000,50" + QString(QChar(0xA0)));
    EXPECT_EQ(w.f.dm().scalar("select count(*) from ODEME").toInt(), 1);

    card.clear(); // nobody listed
    page.fill();
    EXPECT_FALSE(button(page, "Maaş ve Mesai Ödemesi")->isEnabled());
}

TEST(TOdemeF, AmountsAsTyped) {
    const std::pair<const char*, std::optional<double>> cases[] = {{"", 0.0},
                                                                   {"250", 250.0},
                                                                   {"2,5", 2.5},
                                                                   {"1.234,56", 1234.56},
                                                                   {"1.234", 1234.0},
                                                                   {"12.5", 12.5},
                                                                   {"1.234.567", 1234567.0},
                                                                   {"1,2,3", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TOdemeF::AmountOf(text), expected) << text;
}

TEST(TDonemDevirF, OpensOnThePeriodOfTheDayThirtyDaysBeforeTodayAndOnThisMonth) {
    PayWindows w; // holds the period "Mart" 2030, 1 to 31 March
    w.f.dm().exec("insert into DONEM (KOD, AD, BASTAR, BITTAR, GRUP) values (2, 'Ara', ?, ?, 1)",
                  {QDate(2030, 1, 10), QDate(2030, 2, 9)});
    struct Case {
        QDate today, sourceStart, sourceEnd, targetStart, targetEnd;
    };
    const Case cases[] = {
        // A period holds the day 30 days ago: its bounds, not the month's.
        {{2030, 2, 20}, {2030, 1, 10}, {2030, 2, 9}, {2030, 2, 1}, {2030, 2, 28}},
        {{2030, 4, 30}, {2030, 3, 1}, {2030, 3, 31}, {2030, 4, 1}, {2030, 4, 30}},
        // No period: the month of that day.
        {{2030, 6, 15}, {2030, 5, 1}, {2030, 5, 31}, {2030, 6, 1}, {2030, 6, 30}},
        // The 31st of a 31-day month: 30 days back is the 1st of the same month.
        {{2030, 12, 31}, {2030, 12, 1}, {2030, 12, 31}, {2030, 12, 1}, {2030, 12, 31}},
        {{2030, 1, 1}, {2029, 12, 1}, {2029, 12, 31}, {2030, 1, 1}, {2030, 1, 31}},
        {{2028, 3, 1}, {2028, 1, 1}, {2028, 1, 31}, {2028, 3, 1}, {2028, 3, 31}},
        {{2028, 2, 10}, {2028, 1, 1}, {2028, 1, 31}, {2028, 2, 1}, {2028, 2, 29}},
    };
    for (const Case& c : cases) {
        TDonemDevirF window(w.f.dm(), nullptr, c.today);
        const auto date = [&](const char* name) { return child<QDateEdit>(window, name)->date(); };
        EXPECT_EQ(date("sourceStart"), c.sourceStart) << c.today.toString().toStdString();
        EXPECT_EQ(date("sourceEnd"), c.sourceEnd) << c.today.toString().toStdString();
        EXPECT_EQ(date("targetStart"), c.targetStart) << c.today.toString().toStdString();
        EXPECT_EQ(date("targetEnd"), c.targetEnd) << c.today.toString().toStdString();
    }
}

TEST(TDonemDevirF, CarriesTheListedRowsAndReports) {
    PayWindows w;
    const QDate today(2030, 6, 15);
    const QDate sourceStart(2030, 5, 1);
    const QDate sourceEnd(2030, 5, 31);
    const QDate targetStart(2030, 6, 1);
    w.f.addWageRow("00001", sourceStart, sourceEnd, {{"FMUCRET", 300.0}, {"FMODENEN", 100.0}});
    w.f.addWageRow("00001", targetStart, QDate(2030, 6, 30), {});
    MessageRecorder messages;
    {
        // No period holds the day 30 days ago: an empty grid and a note.
        TDonemDevirF window(w.f.dm(), nullptr, today);
        EXPECT_EQ(window.listedCount(), 0);
        EXPECT_FALSE(child<QLabel>(window, "note")->text().isEmpty());
        button(window, "Göster")->click();
        EXPECT_EQ(window.listedCount(), 1);
    }
    w.f.dm().exec("insert into DONEM (KOD, AD, BASTAR, BITTAR, GRUP) values (2, 'Önceki', ?, ?, 1)",
                  {sourceStart, sourceEnd});
    TDonemDevirF window(w.f.dm(), nullptr, today);
    EXPECT_EQ(window.listedCount(), 1);
    EXPECT_EQ(child<QComboBox>(window, "field")->currentText(), "Fazla Mesai Kalan");
    button(window, "Devret")->click();
    EXPECT_EQ(messages.titles(), QStringList{"İşlem Sonucu"});
    EXPECT_EQ(
        w.f.dm().scalar("select DEVIR from UCRETLER where BASTAR = ?", {targetStart}).toDouble(),
        200);
}

// The result names how many wage rows took the carried value and warns when persons of the
// list had no wage row in the target period, or when the list is empty.
TEST(TDonemDevirF, SaysHowManyRowsWereCarried) {
    const QDate today(2030, 6, 15);
    const QDate sourceStart(2030, 5, 1);
    const QDate sourceEnd(2030, 5, 31);
    const QDate targetStart(2030, 6, 1);
    const QDate targetEnd(2030, 6, 30);
    struct Case {
        QStringList sourceRows, targetRows;
        QMessageBox::Icon icon;
        const char* text;
    };
    const Case cases[] = {
        {{"00001", "00002"},
         {"00001", "00002"},
         QMessageBox::Information,
         "başarıyla tamamlandı... 2 personelin"},
        {{"00001", "00002"}, {"00002"}, QMessageBox::Warning, "1 personelin devredilecek dönemde"},
        {{"00001", "00002"}, {}, QMessageBox::Warning, "Hiçbir kayıt devredilmedi"},
        {{}, {}, QMessageBox::Warning, "Devredilecek kayıt yok."},
    };
    for (const Case& c : cases) {
        PayWindows w;
        w.f.dm().exec(
            "insert into DONEM (KOD, AD, BASTAR, BITTAR, GRUP) values (2, 'Önceki', ?, ?, 1)",
            {sourceStart, sourceEnd});
        for (const QString& card : c.sourceRows)
            w.f.addWageRow(card, sourceStart, sourceEnd, {{"FMUCRET", 300.0}});
        for (const QString& card : c.targetRows)
            w.f.addWageRow(card, targetStart, targetEnd, {});
        MessageRecorder messages;
        TDonemDevirF window(w.f.dm(), nullptr, today);
        button(window, "Devret")->click();
        ASSERT_EQ(messages.messages.size(), 1) << c.text;
        EXPECT_EQ(messages.messages[0].icon, c.icon) << c.text;
        EXPECT_TRUE(messages.messages[0].text.contains(QString::fromUtf8(c.text)))
            << messages.messages[0].text.toStdString();
    }
}

TEST(TPerKidemF, WritesTheListAndOpensIt) {
    PayWindows w;
    QString opened;
    TPerKidemF window(w.f.dm(), nullptr, [&](const QString& file) { opened = file; });
    child<QDateEdit>(window, "day")->setDate(QDate(2021, 1, 6));
    button(window, "Hesapla")->click();
    EXPECT_EQ(opened, ProgramPath("Temp/Kıdem.txt"));
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 4);
}

TEST(TTransferWinLogoF, TicksByClickSettingsRoundTripAndTransfer) {
    PayWindows w;
    w.f.addPayrollFields({{"Normal Çalışma", "NÇ"}});
    w.f.addWageRow("00001", kMarch1, kMarch31, {{"NCGUN", 26.0}, {"SAAT1", "07:30"}});
    QDir().mkpath(ProgramPath("Transfer"));
    const QString out = ProgramPath("Bordro.ltx");
    MessageRecorder messages;
    {
        TTransferWinLogoF window(w.f.dm());
        auto* grid = child<QTableWidget>(window, "itemGrid");
        ASSERT_EQ(grid->rowCount(), 5);
        emit grid->cellClicked(0, 2);
        emit grid->cellClicked(1, 1);
        emit grid->cellClicked(1, 1); // off again
        emit grid->cellClicked(0, 0); // the caption takes no tick
        grid->item(0, 3)->setText("N1");
        EXPECT_EQ(grid->item(0, 2)->text(), "X");
        EXPECT_EQ(grid->item(1, 1)->text(), "");
        EXPECT_EQ(grid->item(0, 0)->text(), "Normal Çalışma");
        EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
        button(window, "A&yarları Kaydet")->click();
    }
    ASSERT_TRUE(IniFile::write(transfer::TransferSettingsFile(), "Screen", "FileName", out));
    TTransferWinLogoF window(w.f.dm());
    EXPECT_EQ(child<QLineEdit>(window, "fileBox")->text(), out);
    EXPECT_TRUE(child<QLineEdit>(window, "numberFormat")->isEnabled());
    child<QDateEdit>(window, "start")->setDate(kMarch1);
    child<QDateEdit>(window, "end")->setDate(kMarch31);
    ASSERT_TRUE(window.runTransfer());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[4].mid(32, 6), "7,5   ");
    EXPECT_EQ(lines[4].mid(74, 2), "N1");
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(messages.messages[0].text.startsWith("Aktarım tamamlandı: 1 personelin"))
        << messages.messages[0].text.toStdString();
}

// "Aktar" with an empty file box asks for the file instead of failing; the buttons keep their
// place while the progress bar comes and goes.
TEST(TTransferWinLogoF, WithoutAFileAsksForOne) {
    PayWindows w;
    w.f.addWageRow("00001", kMarch1, kMarch31, {{"NCGUN", 26.0}});
    MessageRecorder messages;
    TTransferWinLogoF window(w.f.dm());
    ASSERT_TRUE(child<QLineEdit>(window, "fileBox")->text().isEmpty());
    int asked = 0;
    QString answer;
    window.setFileAsker([&](QWidget*) {
        ++asked;
        return answer;
    });
    window.show();
    QPushButton* transfer = button(window, "&Aktar");
    const QRect place = transfer->geometry();

    EXPECT_FALSE(window.runTransfer()) << "no file chosen: nothing happens";
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.messages.isEmpty());

    answer = ProgramPath("Secilen");
    transfer->click();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(QFile::exists(ProgramPath("Secilen.ltx")));
    EXPECT_EQ(child<QLineEdit>(window, "fileBox")->text(),
              QDir::toNativeSeparators(ProgramPath("Secilen.ltx")));
    // The window opens on the current month, which has no wage rows: the file has only its
    // header lines, and the message says so.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.messages[0].text.startsWith("Aktarılacak personel bulunamadı"))
        << messages.messages[0].text.toStdString();

    // A file that cannot be written: the error is shown while the progress bar is up.
    child<QLineEdit>(window, "fileBox")->clear();
    answer = ProgramPath("yok/klasor/Bordro");
    QList<QRect> placesWhileShown;
    ui::SetMessageHandler([&](QWidget*, const ui::MessageRequest&) {
        QApplication::processEvents();
        placesWhileShown << transfer->geometry();
        return QMessageBox::Ok;
    });
    EXPECT_FALSE(window.runTransfer());
    EXPECT_EQ(placesWhileShown, QList<QRect>{place});
}

TEST(TPersonelF, PaymentsPageFollowsTheCurrentPerson) {
    PayWindows w;
    w.f.addWageRow("00001", kMarch1, kMarch31, {{"NCUCRET", 100.0}});
    w.f.addWageRow("00002", kMarch1, kMarch31, {{"NCUCRET", 200.0}});
    TPersonelF browser(w.f.session());
    auto* page = browser.findChild<PaymentsPage*>();
    ASSERT_TRUE(page);
    browser.relist("00001");
    child<QComboBox>(*page, "periodName")->setCurrentText("Mart");
    page->fill();
    EXPECT_EQ(page->totalText("Ödenecek "), "100,00" + QString(QChar(0xA0)));
    browser.relist("00002"); // the chosen period stays
    EXPECT_EQ(page->totalText("Ödenecek "), "200,00" + QString(QChar(0xA0)));
}

// Opening the page "Ödemeler" of a person with large amounts leaves the window as wide as it
// was opened.
TEST(TPersonelF, PaymentsPageKeepsTheWindowsWidth) {
    PayWindows w;
    w.f.dm().exec("update DONEM set AD = 'Mart 2030 Ayı Ücret Dönemi Adı' where KOD = 1");
    QVariantMap amounts;
    for (const char* column :
         {"NCUCRET", "NCODENEN", "FMUCRET", "FMODENEN", "EKKAZ", "YOLU", "YEMEKU", "DEVIR"})
        amounts[column] = 123456789.99;
    w.f.addWageRow("00001", kMarch1, kMarch31, amounts);
    TPersonelF browser(w.f.session());
    browser.relist("00001");
    browser.show();
    QApplication::processEvents();
    const int width = browser.width();
    auto* pages = browser.findChild<QTabWidget*>();
    ASSERT_TRUE(pages);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_EQ(browser.width(), width) << pages->tabText(i).toStdString();
    }
    auto* page = browser.findChild<PaymentsPage*>();
    child<QComboBox>(*page, "periodName")->setCurrentText("Mart 2030 Ayı Ücret Dönemi Adı");
    page->fill();
    QApplication::processEvents();
    EXPECT_EQ(browser.width(), width);
    // On a screen with larger letters the same holds: the page asks for no more room than the
    // widest of the other pages.
    int others = 0;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i) != page)
            others = std::max(others, pages->widget(i)->minimumSizeHint().width());
    EXPECT_LE(page->minimumSizeHint().width(), others);
}
