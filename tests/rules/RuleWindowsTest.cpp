#include "rules/CodeLists.h"
#include "rules/Plans.h"
#include "rules/RuleSets.h"
#include "rules/WorkGroups.h"
#include "support/TestDatabase.h"
#include "ui/ListEditor.h"
#include "ui/MessageRecorder.h"
#include "ui/TAnaf.h"
#include "ui/rules/PlanPage.h"
#include "ui/rules/RuleInputs.h"
#include "ui/rules/TPerPlanF.h"
#include "ui/rules/TPlanf.h"
#include "ui/rules/TYuvarlaF.h"
#include "ui/rules/Tavturf.h"
#include "ui/rules/Tdonemf.h"
#include "ui/rules/Tgrupf.h"
#include "ui/rules/Tpuanbilgif.h"
#include "ui/rules/Ttanimlamalarf.h"
#include "ui/rules/Ttatilf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rules;

namespace {

QStringList enabledButtons(const ui::ListEditor& e) {
    QStringList on;
    for (QPushButton* b : {e.deleteAllButton(), e.deleteButton(), e.changeButton(),
                           e.toggleButton(), e.saveButton()})
        if (b->isEnabled())
            on << b->objectName();
    return on;
}

void press(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

// Types as a user would, so input masks and validators apply.
void type(QLineEdit* box, const QString& text) {
    box->clear();
    box->setCursorPosition(0);
    for (QChar c : text)
        press(box, c == ':' ? Qt::Key_Colon : Qt::Key_A, c);
}

void choose(QComboBox* choice, const QString& name) {
    choice->setCurrentIndex(choice->findText(name));
}

} // namespace

TEST(ListEditorTest, BrowseAndNewEntryStates) {
    QWidget window;
    auto* list = new QListWidget(&window);
    ui::ListEditor editor(&window, list);
    int started = 0, cancelled = 0;
    editor.onStartEntry = [&] { ++started; };
    editor.onCancel = [&] { ++cancelled; };

    editor.showBrowse(false);
    EXPECT_EQ(enabledButtons(editor), QStringList{"yeniEkleButton"});
    editor.showBrowse(true);
    EXPECT_EQ(enabledButtons(editor),
              QStringList({"tumunuSilButton", "silButton", "degistirButton", "yeniEkleButton"}));
    EXPECT_EQ(editor.toggleButton()->text(), "&Yeni Ekle");

    editor.toggleButton()->click();
    EXPECT_TRUE(editor.entering());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(editor.toggleButton()->text(), "İptal");
    EXPECT_EQ(enabledButtons(editor), QStringList({"yeniEkleButton", "kaydetButton"}));
    EXPECT_FALSE(list->isEnabled());

    editor.toggleButton()->click(); // "İptal"
    EXPECT_FALSE(editor.entering());
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(enabledButtons(editor),
              QStringList({"tumunuSilButton", "silButton", "degistirButton", "yeniEkleButton"}))
        << "cancel restores the rows' state";
}

TEST(ListEditorTest, EnterMovesTheFocusAndDoubleQuotesAreDropped) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    first->setValidator(ui::NoDoubleQuote(first));
    ui::MoveFocusOnEnter(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    type(first, "A\"B");
    EXPECT_EQ(first->text(), "AB");
    press(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
}

class RuleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        PayrollFields fields(t.dm());
        fields.create({0, "Normal Çalışma", "NÇ", "N", 0, 1});
        fields.create({0, "Fazla Mesai", "FM", "M", 50, 2});
    }

    TestDatabase t;
    MessageRecorder boxes;
};

TEST_F(RuleWindowTest, RuleSetEditorChecksInOrderAndStoresOnTheDayScale) {
    Tpuanbilgif w(t.dm());
    auto& editor = *w.findChild<ui::ListEditor*>();
    EXPECT_EQ(enabledButtons(editor), QStringList{"yeniEkleButton"});
    editor.toggleButton()->click();

    editor.saveButton()->click();
    ASSERT_EQ(boxes.titles(), QStringList{"Eksik Alan Adı"});

    type(child<QLineEdit>(w, "adBox"), "Gece \"vardiya\"");
    EXPECT_EQ(child<QLineEdit>(w, "adBox")->text(), "Gece vardiya");
    editor.saveButton()->click();
    EXPECT_EQ(boxes.titles().last(), "Eksik Bilgi Girişi") << "blank entry and exit times";
    EXPECT_TRUE(boxes.messages.last().text.startsWith("Giriş - çıkış"));

    const std::pair<const char*, const char*> times[] = {
        {"gdsaatBox", "22:00"}, {"igirissBox", "22:00"}, {"egtolBox", "21:50"},
        {"ggtolBox", "22:10"},  {"dcikissBox", "06:00"}, {"ectolBox", "05:50"},
        {"gctolBox", "06:10"},  {"gunbitBox", "22:00"},  {"baslamaBox5", "22:00"},
        {"bitisBox5", "06:00"}};
    for (const auto& [box, text] : times)
        type(child<QLineEdit>(w, box), text);
    choose(child<QComboBox>(w, "csebaChoice5"), "Fazla Mesai");
    editor.saveButton()->click();
    EXPECT_TRUE(boxes.messages.last().text.startsWith("Çalışma saati parametrelerinin"))
        << "a band only in position 5 is refused";

    choose(child<QComboBox>(w, "csebaChoice1"), "Normal Çalışma");
    type(child<QLineEdit>(w, "baslamaBox1"), "22:00");
    type(child<QLineEdit>(w, "bitisBox1"), "06:00");
    const int before = boxes.messages.size();
    editor.saveButton()->click();
    EXPECT_EQ(boxes.messages.size(), before);
    EXPECT_FALSE(editor.entering());

    const std::vector<RuleSet> stored = RuleSets(t.dm()).list();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "Gece vardiya");
    EXPECT_EQ(stored[0].officialStart, 1320);
    EXPECT_EQ(stored[0].officialEnd, 360 + 1440);
    EXPECT_EQ(stored[0].entryEarlyLimit, 1310 + 1440) << "21:50 lies before the 22:00 day turn";
    EXPECT_EQ(stored[0].bands[0].end, 1800);
    EXPECT_EQ(stored[0].bands[4].field, 2);
    EXPECT_EQ(stored[0].dayEnd, 1320 + 1440);
    EXPECT_EQ(child<QLineEdit>(w, "dcikissBox")->text(), "06:00") << "shown as typed";

    // A second set with the same name is refused; a change keeps the code.
    type(child<QLineEdit>(w, "adBox"), "Gece 2");
    editor.changeButton()->click();
    EXPECT_EQ(RuleSets(t.dm()).load(1)->name, "Gece 2");
    EXPECT_EQ(RuleSets(t.dm()).load(1)->bands[0].end, 1800);

    boxes.answers << QMessageBox::Yes;
    editor.deleteButton()->click();
    EXPECT_EQ(boxes.messages.last().text, "Seçili olan kaydı silmek istediğinizden emin misiniz ?");
    EXPECT_TRUE(RuleSets(t.dm()).list().empty());
    EXPECT_EQ(enabledButtons(editor), QStringList{"yeniEkleButton"});
}

TEST_F(RuleWindowTest, YearlyPlanWritesTheChosenVariantAndListsIt) {
    WorkGroup g;
    g.name = "Üretim";
    g.variants[0].name = "Sabah";
    g.variants[1].name = "Akşam";
    WorkGroups(t.dm()).add(g);
    RuleSet day;
    day.name = "Gündüz";
    day.bands[0].field = 1;
    RuleSets(t.dm()).add(day);

    TPlanf w(t.dm());
    EXPECT_EQ(child<QComboBox>(w, "altGrup")->count(), 2);
    child<QComboBox>(w, "altGrup")->setCurrentIndex(1);
    auto* page = child<ui::rules::PlanPage>(w, "calismaSayfasi");
    for (int day = 1; day <= 5; ++day)
        choose(page->findChild<QComboBox*>(QString("gun%1").arg(day)), "Gündüz");
    page->findChild<QDateEdit*>("baslangicTarihi")->setDate(QDate(2026, 6, 1));
    page->findChild<QDateEdit*>("bitisTarihi")->setDate(QDate(2026, 6, 14));

    page->findChild<QPushButton*>("aktarButton")->click();
    EXPECT_EQ(boxes.titles(), QStringList{"Tolmar Uyarı"});
    EXPECT_EQ(page->list()->rowCount(), 0) << "No to the question writes nothing";

    boxes.answers << QMessageBox::Yes;
    page->findChild<QPushButton*>("aktarButton")->click();
    EXPECT_EQ(page->list()->rowCount(), 10);
    EXPECT_EQ(page->list()->item(0, 0)->text(), "01 Haziran 2026 Pazartesi");
    EXPECT_EQ(RuleSetFor(t.dm(), "1", 1, 2, QDate(2026, 6, 1)), 1);
    EXPECT_EQ(RuleSetFor(t.dm(), "1", 1, 1, QDate(2026, 6, 1)), 0);
}

TEST_F(RuleWindowTest, MainWindowOpensTheRuleWindowsOnlyWithTheirRights) {
    t.dm().exec("insert into kullanici (kad, pass) values ('ALI', 'x')");
    Settings settings;
    settings.setValue("Database/ServerStatus", 0);
    TAnaf main(t.dm(), settings);
    main.beginSession("ALI");
    struct Case {
        const char* item;
        const char* right;
        const char* window;
    } cases[] = {{"gunlukCalismaSaatleri", "TABLO", "Tpuanbilgif"},
                 {"yillikCalismaPlani", "YPLAN", "TPlanf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto* action = main.findChild<QAction*>(c.item);
        ASSERT_TRUE(action);
        boxes.messages.clear();
        action->trigger();
        EXPECT_EQ(boxes.titles(), QStringList{"Yetki Kısıtlaması"});

        t.dm().exec(QString("update kullanici set %1 = -1 where kad = 'ALI'").arg(c.right));
        QString opened;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        action->trigger();
        EXPECT_EQ(opened, c.window);
    }
}

TEST_F(RuleWindowTest, GroupEditorChecksAndStoresWindowsPastMidnight) {
    Tgrupf w(t.dm());
    auto& editor = *w.findChild<ui::ListEditor*>();
    editor.toggleButton()->click();
    editor.saveButton()->click();
    EXPECT_EQ(boxes.titles(), QStringList{"Eksik Alan Bilgisi"});
    type(child<QLineEdit>(w, "adBox"), "Vardiya");
    editor.saveButton()->click();
    EXPECT_TRUE(boxes.messages.last().text.startsWith("\"Dönemlik çalışma saati\""));
    type(child<QLineEdit>(w, "tsaatBox"), "180:00");
    type(child<QLineEdit>(w, "gsaatBox"), "07:30");
    type(child<QLineEdit>(w, "vadBox1"), "Gece");
    type(child<QLineEdit>(w, "basSaatBox1"), "22:00");
    type(child<QLineEdit>(w, "bitSaatBox1"), "06:00");
    type(child<QLineEdit>(w, "vadBox2"), "Gündüz Vardiyası");
    type(child<QLineEdit>(w, "basSaatBox2"), "08:00");
    editor.saveButton()->click();
    // The saved group is shown again: a sub-group's name is readable from its first letter.
    w.show();
    auto* second = child<QLineEdit>(w, "vadBox2");
    EXPECT_EQ(second->text(), "Gündüz Vardiyası");
    EXPECT_EQ(second->cursorPosition(), 0);
    EXPECT_GE(second->width(), second->fontMetrics().horizontalAdvance(second->text()));
    const std::vector<WorkGroup> groups = WorkGroups(t.dm()).list();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].periodMinutes, 10800);
    EXPECT_EQ(groups[0].variants[0].windowStart, 1320);
    EXPECT_EQ(groups[0].variants[0].windowEnd, 1800);
    EXPECT_EQ(groups[0].variants[1].windowEnd, -1 + 1440) << "a blank end after a start";
    EXPECT_EQ(groups[0].variants[2].windowStart, -1);

    editor.toggleButton()->click();
    type(child<QLineEdit>(w, "adBox"), "Vardiya");
    type(child<QLineEdit>(w, "tsaatBox"), "180:00");
    type(child<QLineEdit>(w, "gsaatBox"), "07:30");
    editor.saveButton()->click();
    EXPECT_EQ(boxes.titles().last(), "Alan Adı Çakışması");
    EXPECT_TRUE(editor.entering()) << "a refused save stays in entry";
}

TEST_F(RuleWindowTest, CodeListWindowServesFourSimpleListsWithOnePageClass) {
    Ttanimlamalarf w(t.dm(), "Görevler");
    auto* pages = child<QTabWidget>(w, "sayfalar");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Görevler");
    const std::pair<int, const char*> lists[] = {
        {0, "Bölüm"}, {1, "Servis"}, {2, "Görev"}, {3, "Durum"}};
    for (const auto& [index, word] : lists) {
        SCOPED_TRACE(word);
        pages->setCurrentIndex(index);
        QWidget* page = pages->widget(index);
        auto& editor = *page->findChild<ui::ListEditor*>();
        editor.toggleButton()->click();
        editor.saveButton()->click();
        EXPECT_EQ(boxes.messages.last().text, QString(word) + " adı alanını boş bırakamazsınız..!");
        type(page->findChild<QLineEdit*>("adBox"), "Merkez");
        editor.saveButton()->click();
        EXPECT_EQ(page->findChild<QTableWidget*>("liste")->rowCount(), 1);
        editor.toggleButton()->click();
        type(page->findChild<QLineEdit*>("adBox"), "Merkez");
        editor.saveButton()->click();
        EXPECT_EQ(boxes.titles().last(), "Alan Adı Çakışması");
    }
    for (const char* table : {"bolum", "servis", "gorev", "durum"})
        EXPECT_EQ(t.dm().scalar(QString("select count(*) from %1").arg(table)).toInt(), 1);
}

TEST_F(RuleWindowTest, CompanyPageKeepsOneDefaultAndAPayrollFieldComesWithItsColumns) {
    Ttanimlamalarf w(t.dm(), "Firma");
    auto* pages = child<QTabWidget>(w, "sayfalar");
    QWidget* firma = pages->currentWidget();
    auto& editor = *firma->findChild<ui::ListEditor*>();
    EXPECT_FALSE(editor.deleteButton()->isEnabled()) << "no default company yet";
    editor.toggleButton()->click();
    firma->findChild<QComboBox*>("firmaAdi")->setCurrentText("Kuzey \"Tekstil\"");
    firma->findChild<QCheckBox*>("aktifCheck")->setChecked(true);
    editor.saveButton()->click();
    EXPECT_EQ(CompanyPanelText(t.dm()), "Firma : Kuzey \"Tekstil\"");
    EXPECT_TRUE(editor.deleteButton()->isEnabled());

    pages->setCurrentIndex(5);
    QWidget* bordro = pages->currentWidget();
    auto& fields = *bordro->findChild<ui::ListEditor*>();
    fields.toggleButton()->click();
    type(bordro->findChild<QLineEdit*>("adBox"), "Hafta Sonu");
    fields.saveButton()->click();
    EXPECT_EQ(PayrollFields(t.dm()).list().back().code, 3);
    EXPECT_EQ(PayrollFields(t.dm()).list().back().kind, "N") << "kind copied from the shown row";
    EXPECT_TRUE(t.dm()
                    .scalar("select count(*) from rdb$relation_fields where "
                            "rdb$relation_name = 'UCRETLER' and trim(rdb$field_name) = 'UCRET3'")
                    .toInt());
    boxes.answers << QMessageBox::Yes;
    bordro->findChild<QTableWidget*>("liste")->selectRow(2);
    fields.deleteButton()->click();
    EXPECT_EQ(PayrollFields(t.dm()).list().size(), 2u);
}

TEST_F(RuleWindowTest, SeventhKindIsRefusedWithTheLimitMessage) {
    ExtraKinds kinds(t.dm());
    for (const char* k : {"A", "B", "C", "D", "E", "F"})
        kinds.add(k, "+");
    Tavturf w(t.dm());
    auto& editor = *w.findChild<ui::ListEditor*>();
    editor.toggleButton()->click();
    type(child<QLineEdit>(w, "turBox"), "Yedi \"7\"");
    EXPECT_EQ(child<QLineEdit>(w, "turBox")->text(), "Yedi \"7\"") << "no quote filter here";
    editor.saveButton()->click();
    EXPECT_EQ(boxes.titles(), QStringList{"Alan Sayısı Aşımı"});
    EXPECT_FALSE(editor.entering());
    EXPECT_EQ(kinds.list().size(), 6u);
}

TEST_F(RuleWindowTest, HolidayWithoutPayrollFieldOffersTheCodeListOnItsBordroPage) {
    Ttatilf w(t.dm());
    auto& editor = *w.findChild<ui::ListEditor*>();
    editor.toggleButton()->click();
    type(child<QLineEdit>(w, "adBox"), "Bayram");
    boxes.answers << QMessageBox::Yes;
    QString openedPage;
    QTimer::singleShot(0, [&] {
        if (auto* codes = qobject_cast<Ttanimlamalarf*>(QApplication::activeModalWidget())) {
            auto* pages = codes->findChild<QTabWidget*>("sayfalar");
            openedPage = pages->tabText(pages->currentIndex());
            codes->close();
        }
    });
    editor.saveButton()->click();
    EXPECT_EQ(openedPage, "Bordro");
    EXPECT_EQ(child<QComboBox>(w, "hsbalanChoice")->currentText(), "Normal Çalışma");
    EXPECT_TRUE(HolidayTypes(t.dm()).list().empty()) << "nothing is saved";
    editor.saveButton()->click();
    ASSERT_EQ(HolidayTypes(t.dm()).list().size(), 1u);
    EXPECT_EQ(HolidayTypes(t.dm()).list()[0].kind, "0") << "no kind chosen";
}

TEST_F(RuleWindowTest, PeriodShowsItsDaysLiveAndRemapRulesNeedATargetWidth) {
    Tdonemf periods(t.dm());
    periods.findChild<QDateEdit*>("basTarih")->setDate(QDate(2026, 1, 1));
    periods.findChild<QDateEdit*>("bitTarih")->setDate(QDate(2026, 1, 31));
    EXPECT_EQ(child<QLabel>(periods, "toplamGun")->text(), "31");

    TYuvarlaF w(t.dm());
    auto& editor = *w.findChild<ui::ListEditor*>();
    editor.toggleButton()->click();
    type(child<QLineEdit>(w, "girisSaati"), "07:30");
    editor.saveButton()->click();
    EXPECT_TRUE(boxes.messages.last().text.startsWith("Çıkış Saati bilgisini"));
    type(child<QLineEdit>(w, "cikisSaati"), "08:15");
    type(child<QLineEdit>(w, "yuvSaat"), "08:00");
    type(child<QLineEdit>(w, "yuvSaatBitis"), "08:00");
    editor.saveButton()->click();
    EXPECT_TRUE(RemapRules(t.dm()).list().empty()) << "a target without width is refused";
    type(child<QLineEdit>(w, "yuvSaatBitis"), "08:05");
    editor.saveButton()->click();
    EXPECT_EQ(RemapClockTime(t.dm(), 472, "G"), 482);
}

TEST_F(RuleWindowTest, PersonalPlanDeletesOneDayOrAll) {
    t.dm().exec("insert into puanbilgi (kod, ad) values (1, 'Gündüz')");
    const QDate d(2026, 5, 4);
    WritePlan(t.dm(), {PlanKind::PersonRuleSets, 0, 0, "00007"}, d, d.addDays(2),
              WeeklyTemplate{1, 1, 1, 1, 1, 1, 1});
    TPerPlanF w(t.dm(), "00007", "Ayşe", "Yılmaz");
    auto* page = child<ui::rules::PlanPage>(w, "calismaSayfasi");
    EXPECT_EQ(page->list()->rowCount(), 3);
    QWidget* holder = page->parentWidget();
    boxes.answers << QMessageBox::Yes;
    page->list()->selectRow(1);
    holder->findChild<QPushButton*>("silButton")->click();
    EXPECT_EQ(boxes.messages.last().text, "\"Ayşe Yılmaz\" İsimli personelin seçili tarihdeki "
                                          "planını silmek istediğinizden emin misiniz ?");
    EXPECT_EQ(page->list()->rowCount(), 2);
    EXPECT_EQ(RuleSetFor(t.dm(), "00007", 0, 1, d.addDays(1)), 0);
    boxes.answers << QMessageBox::Yes;
    holder->findChild<QPushButton*>("tumunuSilButton")->click();
    EXPECT_EQ(page->list()->rowCount(), 0);
    EXPECT_FALSE(holder->findChild<QPushButton*>("silButton")->isEnabled());
}
