#include "PersonnelFixture.h"

#include "core/AppPaths.h"
#include "ui/MessageRecorder.h"
#include "ui/Messages.h"
#include "ui/ReportRecorder.h"
#include "ui/personnel/TPerEkDuzF.h"
#include "ui/personnel/TPersonelF.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PersonnelWindowsTest, TheBrowserListsPersonsWithTheirCounts) {
    PersonnelFixture f;
    f.addPerson("9", "Deniz");
    f.addPerson("10", "Çağla");
    f.addPerson("11", "Cem", "Kaya", QDate(2023, 1, 1));
    TPersonelF browser(f.session());
    browser.relist("9");
    EXPECT_EQ(browser.listedCount(), 3);
    EXPECT_EQ(browser.currentCard(), "9");
    EXPECT_EQ(browser.statusText(0), "  Aktif Çalışan Personel : 2");
    EXPECT_EQ(browser.statusText(1), "  İşten Ayrılan Personel : 1");
    EXPECT_EQ(browser.statusText(2), "  Toplam Personel : 3");
    EXPECT_EQ(browser.statusText(3), "  Listelenen Personel : 3");
}

TEST(PersonnelWindowsTest, TheEntryFormStopsAtTheFirstFailedCheckWithItsMessage) {
    PersonnelFixture f;
    QList<ui::MessageRequest> shown;
    ui::SetMessageHandler([&](QWidget*, const ui::MessageRequest& r) {
        shown << r;
        return QMessageBox::Ok;
    });
    TPerEkDuzF form(f.session(), [](const QString&) { return QString(); });
    form.startNew();
    auto* card = form.findChild<QLineEdit*>("PKNO");
    ASSERT_NE(card, nullptr);
    card->setText("12");
    QMetaObject::invokeMethod(&form, [&] {
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->text() == "K&aydet")
                b->click();
    });
    QApplication::processEvents();
    ui::SetMessageHandler({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Eksik Alan Adı");
    EXPECT_EQ(shown[0].text, "Adı alanını boş bırakamazsınız. Lütfen Personel Adını giriniz..!");
    EXPECT_EQ(form.cardNumber(), "12");
}

namespace {

QAction* menuItem(QWidget& window, const QString& text) {
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == text)
            return a;
    throw std::runtime_error("no menu item " + text.toStdString());
}

// The current month as the pay period of group 1 (so the browser's pages open on it) with
// one field; each person has the first day of the month, with the entry 08:0i for the i-th
// card, and a wage row of the month paying 1000 × i; the first also has the day before.
struct PayrollMonth {
    QDate start;
    QDate end;
    QString range() const {
        return start.toString("dd.MM.yyyy") + " - " + end.toString("dd.MM.yyyy");
    }
};

PayrollMonth addPayrollMonth(PersonnelFixture& f, const QStringList& cards) {
    const QDate today = QDate::currentDate();
    const PayrollMonth m{QDate(today.year(), today.month(), 1),
                         QDate(today.year(), today.month(), today.daysInMonth())};
    f.dm().exec("insert into DONEM (KOD, AD, BASTAR, BITTAR, GRUP) values (1, 'Bu Ay', ?, ?, 1)",
                {m.start, m.end});
    f.addPayrollFields({{"Normal Çalışma", "NÇ"}});
    for (int i = 0; i < cards.size(); ++i) {
        f.addPerson(cards[i], "Kişi" + cards[i]);
        f.addTimesheetDay(cards[i], m.start,
                          {{"GIRIS", QString("08:0%1").arg(i + 1)},
                           {"CIKIS", "17:00"},
                           {"SAAT1", "08:00"},
                           {"DAKIKA1", 480}});
        f.addWageRow(cards[i], m.start, m.end, {{"NCUCRET", 1000.0 * (i + 1)}});
    }
    f.addTimesheetDay(cards[0], m.start.addDays(-1), {{"GIRIS", "06:59"}});
    // The template from the source tree in the program folder's Report/.
    QDir().mkpath(ProgramPath("Report"));
    QFile::copy(SourcePath("Report/Kisisel_Bordro.frf"), ProgramPath("Report/Kisisel_Bordro.frf"));
    return m;
}

QString cardOf(const QString& page) {
    return QRegularExpression("Kart No : (\\d+)").match(page).captured(1);
}

const char* const kPayroll = "Ayrıntılı Kişisel Bordro";
const char* const kBulkPayroll = "Ayrıntılı Kişisel Bordro Yazdır (Toplu)";

} // namespace

TEST(PersonnelWindowsTest, PayrollPreviewsTheSelectedPersonOverTheBilgiPagesRange) {
    PersonnelFixture f;
    const PayrollMonth month = addPayrollMonth(f, {"1", "2"});
    MessageRecorder messages;
    ReportRecorder reports;
    TPersonelF browser(f.session());
    browser.relist("2");
    QAction* payroll = menuItem(browser, kPayroll);
    EXPECT_EQ(payroll->shortcut(), QKeySequence(Qt::Key_F2));
    payroll->trigger();
    ASSERT_EQ(reports.reports.size(), 1);
    const ReportRecorder::Report& r = reports.reports[0];
    EXPECT_EQ(r.templateName, "Kisisel_Bordro.frf");
    EXPECT_EQ(r.output, reports_ui::Output::Preview);
    const QString text = r.pages.join('\n');
    EXPECT_EQ(cardOf(text), "2");
    for (const QString& part :
         {"Tarih Aralığı : " + month.range(),
          month.start.toString("dd.MM.yyyy") + " | 08:02 | 17:00 | 08:00",
          QString("Normal Çalışma Toplamı | 2.000,00"), QString("Net Ödenecek | 2.000,00")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(messages.messages.isEmpty());

    // Without the report right neither entry reaches the preview or the printer.
    f.session().setUser("ALI");
    payroll->trigger();
    menuItem(browser, kBulkPayroll)->trigger();
    EXPECT_EQ(reports.reports.size(), 1);
    EXPECT_EQ(messages.titles(), QStringList({kRightRefusedTitle, kRightRefusedTitle}));
}

TEST(PersonnelWindowsTest, BulkPayrollPrintsEveryListedPersonInListOrderAndCountsTheSentOnes) {
    const struct {
        const char* name;
        int failAt; // the print that fails (0: none)
        int stopAt; // the print after which "Durdur" is pressed (0: never)
        QStringList printed;
        int sent;
    } cases[] = {
        {"all", 0, 0, {"1", "10", "2"}, 3},
        {"printer fails", 2, 0, {"1", "10"}, 1},
        {"stopped", 0, 1, {"1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersonnelFixture f;
        addPayrollMonth(f, {"1", "2", "10"});
        MessageRecorder messages;
        TPersonelF browser(f.session());
        browser.relist("2");
        // Prints go to PDF files through the preview window's printer.
        QTemporaryDir out;
        QStringList printed;
        reports_ui::SetReportHandler([&](TRPreviewF& p, reports_ui::Output output) {
            EXPECT_EQ(output, reports_ui::Output::Print);
            printed << cardOf(p.prepared().pageText(0).join('\n'));
            if (printed.size() == c.failAt)
                return false;
            if (printed.size() == c.stopAt)
                browser.findChild<QProgressDialog*>()->cancel();
            p.printer().setOutputFormat(QPrinter::PdfFormat);
            p.printer().setOutputFileName(out.filePath(printed.last() + ".pdf"));
            return p.print();
        });
        menuItem(browser, kBulkPayroll)->trigger();
        reports_ui::SetReportHandler({});

        EXPECT_EQ(printed, c.printed);
        for (int i = 0; i < c.sent; ++i)
            EXPECT_GT(QFileInfo(out.filePath(c.printed[i] + ".pdf")).size(), 0) << i;
        EXPECT_EQ(browser.currentCard(), "2");
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].title, "Bilgi");
        EXPECT_EQ(messages.messages[0].text,
                  QString("Toplam : %1 adet bordronun yazıcıya gönderilme işlemi tamamlandı...")
                      .arg(c.sent));
    }
}

namespace {

QPushButton* pageButton(QWidget& window, const QString& page, const QString& caption) {
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == page)
                for (QPushButton* b : tabs->widget(i)->findChildren<QPushButton*>())
                    if (b->text() == caption)
                        return b;
    throw std::runtime_error("no button " + caption.toStdString());
}

} // namespace

// As on the leave page: a listed pair is current at once, and the row commands wait for one.
TEST(PersonnelWindowsTest, PairsPageSelectsAPairAndDisablesRowCommandsOnAnEmptyList) {
    PersonnelFixture f;
    f.addPerson("1", "Ali");
    f.addPerson("2", "Veli");
    const QDate today = QDate::currentDate();
    for (int sira : {1, 2})
        f.dm().exec("insert into GIRCIK (SIRA, PKNO, GTARIH, GSAAT, GDAKIKA) values (?, '1', ?, "
                    "?, ?)",
                    {sira, today, sira == 1 ? "08:00" : "13:00", sira == 1 ? 480 : 780});
    TPersonelF browser(f.session());
    QList<int> changed;
    browser.setPairDialogs(
        [](const QString&, const QString&) {},
        [&](const db::Rows& rows, int row) { changed << rows.value(row, "SIRA").toInt(); });
    const char* const page = "Giriş ve Çıkışları";
    const struct {
        const char* card;
        bool rows;
    } cases[] = {{"1", true}, {"2", false}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        browser.relist(c.card);
        for (const char* caption : {"&Değiştir", "&Sil", "Tü&münü Sil"})
            EXPECT_EQ(pageButton(browser, page, caption)->isEnabled(), c.rows) << caption;
        EXPECT_TRUE(pageButton(browser, page, "&Yeni Ekle")->isEnabled());
    }
    pageButton(browser, page, "&Değiştir")->click();
    EXPECT_EQ(changed, QList<int>({1}));
}

// Amounts show as "#,###.00" in Turkish; typed either way they are read back.
TEST(PersonnelWindowsTest, TheEntryFormShowsAndReadsAmountsWithThousands) {
    PersonnelFixture f;
    f.addPerson("1", "Ali");
    f.dm().exec("update KIMLIK set MAAS = 30000, MSUCRET = 1234567.5 where PKNO = '1'");
    const struct {
        const char* typed;
        double stored;
    } cases[] = {
        {"45.250,50", 45250.5}, {"45250,5", 45250.5}, {"45250.50", 45250.5}, {"1.000", 1000}};
    for (const auto& c : cases) {
        TPerEkDuzF form(f.session(), [](const QString&) { return QString(); });
        form.startEdit("1");
        auto* salary = child<QLineEdit>(form, "MAAS");
        auto* overtime = child<QLineEdit>(form, "MSUCRET");
        EXPECT_EQ(overtime->text(), "1.234.567,50");
        salary->setText(c.typed);
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->text() == "K&aydet")
                b->click();
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.typed;
        EXPECT_DOUBLE_EQ(
            f.dm().select("select MAAS from KIMLIK where PKNO = '1'").value(0, 0).toDouble(),
            c.stored)
            << c.typed;
    }
    TPerEkDuzF form(f.session(), [](const QString&) { return QString(); });
    form.startEdit("1");
    EXPECT_EQ(child<QLineEdit>(form, "MAAS")->text(), "1.000,00");
}

// Letters typed into the name boxes: each word starts with its Turkish capital ("i" becomes
// "İ", "ı" becomes "I"), the rest stays as typed.
TEST(PersonnelWindowsTest, TypedNamesStartWordsWithTurkishCapitals) {
    PersonnelFixture f;
    TPerEkDuzF form(f.session(), [](const QString&) { return QString(); });
    form.startNew();
    const std::pair<const char*, const char*> cases[] = {
        {"ışık can", "Işık Can"}, {"ismail", "İsmail"}, {"çağla özgür", "Çağla Özgür"},
        {"şule", "Şule"},         {"üMit", "ÜMit"},
    };
    for (const char* box : {"AD", "SOYAD"}) {
        for (const auto& [typed, expected] : cases) {
            auto* name = child<QLineEdit>(form, box);
            name->clear();
            for (const QChar c : QString::fromUtf8(typed)) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(name, &key);
            }
            EXPECT_EQ(name->text(), QString::fromUtf8(expected)) << box << " " << typed;
        }
    }
}

// "Değiştir" and "Kaydet" without an edit write back what was read, though the boxes show some
// values otherwise: masks (a phone stored without them, a short identity number), formatted
// amounts, date boxes that cannot be empty, a code without a name. An edited box changes its
// column alone.
TEST(PersonnelWindowsTest, SavingAPersonUnchangedWritesBackWhatWasRead) {
    PersonnelFixture f;
    personnel::PersonValues p = f.person("7", "Ali", "Kaya");
    p["GSM"] = "0532 100 1000";
    p["EVTEL"] = "(212)555 12 34";
    p["UKNO"] = "12345678901";
    p["VKNO"] = "123456789";
    p["SSKNO"] = "01234 5678 90";
    p["BHNO"] = "TR00 0006 2000 0001";
    p["AYNO"] = "40";
    p["ELBNO"] = "5";
    p["MAAS"] = 1000.0;
    p["NSUCRET"] = 4.8888888888888;
    p["SERVIS"] = 7; // no such service
    p["DTARIH"] = QVariant();
    p["NCVTAR"] = QDate(2001, 2, 3);
    personnel::PersonStore store(f.session());
    ASSERT_EQ(store.add(p, {}), personnel::SaveCheck::Passed);
    const personnel::PersonValues before = store.read("7");
    const auto save = [](TPerEkDuzF& form) {
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->text() == "K&aydet")
                b->click();
    };
    MessageRecorder boxes;
    {
        TPerEkDuzF form(f.session(), [](const QString&) { return QString(); });
        form.startEdit("7");
        EXPECT_EQ(child<QLineEdit>(form, "GSM")->text(), "0532 100 1000");
        EXPECT_EQ(child<QLineEdit>(form, "EVTEL")->text(), "(212)555 12 34");
        save(form);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(boxes.messages.isEmpty());
    const personnel::PersonValues after = store.read("7");
    for (const QString& column : personnel::PersonColumns())
        EXPECT_EQ(after.value(column), before.value(column)) << column.toStdString();

    TPerEkDuzF form(f.session(), [](const QString&) { return QString(); });
    form.startEdit("7");
    child<QLineEdit>(form, "GSM")->setText("0533 200 2000");
    save(form);
    const personnel::PersonValues edited = store.read("7");
    for (const QString& column : personnel::PersonColumns())
        if (column == "GSM")
            EXPECT_EQ(edited.value(column).toString(), "0533 200 2000");
        else
            EXPECT_EQ(edited.value(column), before.value(column)) << column.toStdString();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
