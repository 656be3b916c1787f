#include "ImportFixture.h"

#include "core/ActivityLog.h"
#include "terminals/SpecialCards.h"
#include "ui/ListEditor.h"
#include "ui/MessageRecorder.h"
#include "ui/terminals/TMKartF.h"
#include "ui/terminals/Taktarf.h"
#include "ui/terminals/Tsaatayarf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace terminals;

namespace {

class TaktarfTest : public ::testing::Test {
protected:
    TaktarfTest()
        : session(fixture.dm()), settings(QDir(fixture.folder()).filePath("Settings.ini")) {
        session.setUser("ADMIN");
        fixture.addGroup(1, "");
        fixture.addPerson("00001", 1);
    }
    ImportFixture fixture;
    Session session;
    Settings settings;
    MessageRecorder messages;
};

TEST_F(TaktarfTest, OpensWithTheDefaultTypeClearedCountersAndTheAdminOnlySettingsButton) {
    Taktarf window(session, settings);
    EXPECT_EQ(child<QComboBox>(window, "saatTipi")->currentText(), "TEST");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(window.counterText(i), "0");
    EXPECT_EQ(child<QLineEdit>(window, "tolerans")->text(), "05");
    EXPECT_TRUE(child<QPushButton>(window, "ayarlarButton")->isEnabled());

    session.setUser("ALI");
    Taktarf other(session, settings);
    EXPECT_FALSE(child<QPushButton>(other, "ayarlarButton")->isEnabled());
}

TEST_F(TaktarfTest, ImportsTheFileAndShowsCountersRejectedLinesAndTheLogLine) {
    Taktarf window(session, settings);
    window.setFileName(fixture.writeFile({Line("00001", "02.03.2026", "08:00"),
                                          Line("00009", "02.03.2026", "08:01"),
                                          Line("00001", "02.03.2026", "08:02")}));
    // During the run only the stop button reaches the run; nothing else uses the connection.
    bool seenRunning = false;
    QTimer::singleShot(0, &window, [&] {
        seenRunning = true;
        EXPECT_TRUE(child<QPushButton>(window, "durdurButton")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(window, "aktarButton")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(window, "ayarlarButton")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(window, "saatTipi")->isEnabled());
    });
    window.runImport();
    EXPECT_TRUE(seenRunning);
    EXPECT_TRUE(child<QPushButton>(window, "ayarlarButton")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(window, "saatTipi")->isEnabled());
    EXPECT_EQ(window.counterText(0), "1");
    EXPECT_EQ(window.counterText(1), "1");
    EXPECT_EQ(window.counterText(3), "1");
    auto* errors = child<QTableWidget>(window, "hataliKayitlar");
    ASSERT_EQ(errors->rowCount(), 2);
    EXPECT_EQ(errors->item(0, 1)->text(), "Tanımsız Kart");
    EXPECT_EQ(errors->item(1, 1)->text(), "Kart Tekrarı");
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(ReadActivityLog(ActivityLogPath("ADMIN")).last().message,
              ImportActivityMessage({1, 1, 0, 1, 0, 0}));
}

TEST_F(TaktarfTest, RefusesAMissingFileOrNoTypeAndKeepsTheToleranceOnClose) {
    Taktarf window(session, settings);
    window.setFileChooser([&](QWidget*, const QString&) { return fixture.writeFile({}); });
    window.setFileName(QDir(fixture.folder()).filePath("yok.txt"));
    window.runImport();
    EXPECT_EQ(messages.titles(), QStringList({"Dosya Hatası"}));
    EXPECT_EQ(window.fileName(), QDir(fixture.folder()).filePath("veri.txt"));

    child<QComboBox>(window, "saatTipi")->setCurrentIndex(-1);
    window.chooseType(QString());
    window.setFileName(fixture.writeFile({}));
    window.runImport();
    EXPECT_EQ(messages.titles().last(), "Saat Tipi Hatası");

    child<QLineEdit>(window, "tolerans")->setText("7");
    window.show();
    child<QPushButton>(window, "kapatButton")->click();
    EXPECT_EQ(settings.value("Transfer/Tolerans").toString(), "07");
}

// ---------------------------------------------------------------- terminal types

class TerminalTypesWindowTest : public ::testing::Test {
protected:
    TDmod& dm() { return db.dm(); }
    TestDatabase db;
    MessageRecorder messages;
};

void typeName(Tsaatayarf& w, const QString& name) {
    child<QComboBox>(w, "saatTipi")->setCurrentText(name);
}

TEST_F(TerminalTypesWindowTest, NewTypesStartFromThePresetsAndTheDefaultMarkMoves) {
    Tsaatayarf w(dm());
    ui::ListEditor* e = w.listEditor();
    for (QPushButton* b :
         {e->deleteAllButton(), e->deleteButton(), e->changeButton(), e->saveButton()})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(e->toggleButton()->isEnabled());

    e->toggleButton()->click();
    EXPECT_EQ(child<QLineEdit>(w, "baslangic0")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(w, "uzunluk5")->text(), "5"); // the hour reads HH:MM
    EXPECT_EQ(child<QLineEdit>(w, "giris0")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(w, "cikis0")->text(), "2");
    e->saveButton()->click();
    EXPECT_EQ(messages.titles(), QStringList({"Eksik Alan Bilgisi"}));

    child<QLineEdit>(w, "baslangic6")->setText("4");
    child<QLineEdit>(w, "uzunluk6")->setText("2");
    typeName(w, "A");
    child<QCheckBox>(w, "varsayilan")->setChecked(true);
    e->saveButton()->click();
    e->toggleButton()->click();
    typeName(w, "B");
    child<QCheckBox>(w, "varsayilan")->setChecked(true);
    e->saveButton()->click();
    EXPECT_EQ(TerminalTypes(dm()).defaultType()->name, "B");
    EXPECT_FALSE(TerminalTypes(dm()).load("A")->isDefault);
    EXPECT_EQ(TerminalTypes(dm()).load("A")->minute.start, 4);
    EXPECT_TRUE(e->changeButton()->isEnabled());

    // A type saved or changed stays in view, though another one is the default.
    e->toggleButton()->click();
    typeName(w, "C");
    child<QLineEdit>(w, "baslangic6")->setText("9");
    e->saveButton()->click();
    EXPECT_EQ(child<QComboBox>(w, "saatTipi")->currentText(), "C");
    EXPECT_EQ(child<QLineEdit>(w, "baslangic6")->text(), "9");
    child<QLineEdit>(w, "programYolu")->setText("/opt/okut");
    e->changeButton()->click();
    EXPECT_EQ(child<QComboBox>(w, "saatTipi")->currentText(), "C");
    EXPECT_EQ(TerminalTypes(dm()).load("C")->programPath, "/opt/okut");
}

TEST_F(TerminalTypesWindowTest, RenamingToAnotherTypesNameIsRefusedAndToItsOwnAccepted) {
    TerminalType t = PresetTerminalType({});
    t.name = "A";
    TerminalTypes(dm()).add(t);
    t.name = "B";
    t.isDefault = true;
    TerminalTypes(dm()).add(t);
    Tsaatayarf w(dm());
    EXPECT_EQ(child<QComboBox>(w, "saatTipi")->currentText(), "B");
    typeName(w, "A");
    w.listEditor()->changeButton()->click();
    EXPECT_EQ(messages.titles(), QStringList({"Alan Adı Çakışması"}));
    typeName(w, "B");
    child<QLineEdit>(w, "programYolu")->setText("/opt/okut");
    w.listEditor()->changeButton()->click();
    EXPECT_EQ(messages.titles().size(), 1);
    EXPECT_EQ(TerminalTypes(dm()).load("B")->programPath, "/opt/okut");

    messages.answers << QMessageBox::Yes;
    w.listEditor()->deleteAllButton()->click();
    EXPECT_EQ(TerminalTypes(dm()).count(), 0);
    EXPECT_FALSE(w.listEditor()->deleteButton()->isEnabled());
}

// ---------------------------------------------------------------- special cards

class SpecialCardsWindowTest : public ::testing::Test {
protected:
    SpecialCardsWindowTest() {
        dm().exec("insert into BOLUM (KOD, AD) values (3, 'Paketleme')");
        dm().exec("insert into KIMLIK (PS, PKNO, AD, SOYAD) values (7, '00007', 'Ali', 'Kaya')");
    }
    TDmod& dm() { return db.dm(); }
    TestDatabase db;
    MessageRecorder messages;
};

TEST_F(SpecialCardsWindowTest, OpensEmptyWithTheDepartmentKindAndChecksBeforeSaving) {
    TMKartF w(dm());
    EXPECT_TRUE(child<QRadioButton>(w, "bolumKarti")->isChecked());
    ui::ListEditor* e = w.listEditor();
    for (QPushButton* b : {e->deleteAllButton(), e->deleteButton(), e->changeButton()})
        EXPECT_FALSE(b->isEnabled());

    e->toggleButton()->click();
    EXPECT_EQ(e->toggleButton()->text(), "İ&ptal");
    struct Step {
        const char* card;
        const char* department;
        const char* title;
    } steps[] = {{"", "Paketleme", "Eksik Alan Bilgisi"},
                 {"7", "Paketleme", "Alan Çakışması"},
                 {"900", "", "Eksik Alan Bilgisi"}};
    for (const Step& s : steps) {
        child<QLineEdit>(w, "kartNo")->setText(s.card);
        auto* department = child<QComboBox>(w, "gecisBolumu");
        department->setCurrentIndex(department->findText(s.department));
        messages.messages.clear();
        e->saveButton()->click();
        EXPECT_EQ(messages.titles(), QStringList({s.title})) << s.card;
    }
    child<QComboBox>(w, "gecisBolumu")->setCurrentIndex(0);
    e->saveButton()->click();
    const auto card = SpecialCards(dm()).load("900");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->field, 3);
    EXPECT_FALSE(card->longest || card->paid || card->excuse || card->period);
    EXPECT_TRUE(e->changeButton()->isEnabled());
}

TEST_F(SpecialCardsWindowTest, ShowsALeaveCardAndDeletesTheNumberInTheBox) {
    SpecialCard c;
    c.card = "901";
    c.kind = QString::fromUtf8(kLeaveCardKind);
    c.tolerance = 2;
    c.field = 1;
    c.paid = "Ücretsiz";
    c.excuse = "Hasta";
    c.longest = 90;
    c.period = "S";
    SpecialCards(dm()).add(c);
    dm().exec("insert into BORDRO (KOD, AD) values (1, 'Normal')");
    TMKartF w(dm());
    EXPECT_TRUE(child<QRadioButton>(w, "izinKarti")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "maksimumSure")->text(), "01:30");
    EXPECT_EQ(child<QComboBox>(w, "mazeret")->currentText(), "Hasta");
    EXPECT_EQ(child<QComboBox>(w, "bordroAlani")->currentText(), "Normal");

    child<QLineEdit>(w, "kartNo")->setText("555");
    messages.answers << QMessageBox::Yes;
    w.listEditor()->deleteButton()->click();
    EXPECT_TRUE(SpecialCards(dm()).load("901")); // no card 555: nothing deleted
}

} // namespace
