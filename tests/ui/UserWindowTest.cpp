#include "MessageRecorder.h"
#include "core/Users.h"
#include "support/TestDatabase.h"
#include "ui/TUserF.h"
#include "ui/TUserInfoF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct Controls {
    explicit Controls(TUserF& w)
        : login(child<QLineEdit>(w, "loginBox")), password(child<QLineEdit>(w, "passwordBox")),
          confirmation(child<QLineEdit>(w, "confirmationBox")),
          firstName(child<QLineEdit>(w, "firstNameBox")), list(child<QTableWidget>(w, "userList")),
          rights(child<QGroupBox>(w, "rightsGroup")), sil(child<QPushButton>(w, "silButton")),
          degistir(child<QPushButton>(w, "degistirButton")),
          yeni(child<QPushButton>(w, "yeniButton")), kaydet(child<QPushButton>(w, "kaydetButton")),
          selectAll(child<QPushButton>(w, "selectAllButton")),
          invert(child<QPushButton>(w, "invertButton")) {}

    QStringList listedLogins() const {
        QStringList names;
        for (int r = 0; r < list->rowCount(); ++r)
            names << list->item(r, 0)->text();
        return names;
    }

    QList<bool> ticks() const {
        QList<bool> t;
        for (QCheckBox* box : rights->findChildren<QCheckBox*>())
            t << box->isChecked();
        return t;
    }

    void type(const QString& loginText, const QString& pass, const QString& confirm) {
        login->setText(loginText);
        password->setText(pass);
        confirmation->setText(confirm);
    }

    QLineEdit *login, *password, *confirmation, *firstName;
    QTableWidget* list;
    QGroupBox* rights;
    QPushButton *sil, *degistir, *yeni, *kaydet, *selectAll, *invert;
};

QList<bool> repeated(bool value) {
    return QList<bool>(kRightCount, value);
}

class UserWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        admin.setUser("ADMIN");
        Rights sgba{};
        sgba[0] = true;
        Users(admin).add({"ALI", "a1", "a1", "Ali", "Kaya", sgba});
    }

    TestDatabase t;
    Session admin{t.dm()};
    MessageRecorder boxes;
};

TEST_F(UserWindowTest, BrowseStateDependsOnWhetherAdminIsLoggedIn) {
    struct Case {
        const char* user;
        QStringList listed;
        bool adminControls;
    };
    for (const Case& c : {Case{"ADMIN", {"ADMIN", "ALI"}, true}, Case{"ALI", {"ALI"}, false}}) {
        SCOPED_TRACE(c.user);
        Session session(t.dm());
        session.setUser(c.user);
        TUserF window(session);
        Controls ui(window);
        EXPECT_EQ(ui.listedLogins(), c.listed);
        EXPECT_EQ(ui.login->text(), c.user);
        EXPECT_TRUE(ui.password->text().isEmpty());
        EXPECT_TRUE(ui.confirmation->text().isEmpty());
        // The ADMIN row keeps its name, and nobody else renames himself.
        EXPECT_TRUE(ui.login->isReadOnly());
        EXPECT_FALSE(ui.kaydet->isEnabled());
        EXPECT_TRUE(ui.degistir->isEnabled());
        EXPECT_TRUE(ui.list->isEnabled());
        EXPECT_EQ(ui.yeni->text(), "&Yeni Ekle");
        for (QWidget* w : {static_cast<QWidget*>(ui.yeni), static_cast<QWidget*>(ui.sil),
                           static_cast<QWidget*>(ui.selectAll), static_cast<QWidget*>(ui.rights)})
            EXPECT_EQ(w->isEnabled(), c.adminControls) << w->objectName().toStdString();
    }
}

TEST_F(UserWindowTest, NewEntryInvertsTheRightsAndCancelShowsTheRowAgain) {
    TUserF window(admin);
    Controls ui(window);
    ui.list->setCurrentCell(1, 0);
    const QList<bool> aliTicks = ui.ticks();
    ASSERT_EQ(aliTicks.count(true), 1);

    ui.yeni->click();
    EXPECT_TRUE(window.enteringNew());
    EXPECT_EQ(ui.yeni->text(), "İptal");
    EXPECT_TRUE(ui.kaydet->isEnabled());
    EXPECT_FALSE(ui.sil->isEnabled());
    EXPECT_FALSE(ui.degistir->isEnabled());
    EXPECT_FALSE(ui.list->isEnabled());
    EXPECT_TRUE(ui.login->text().isEmpty());
    EXPECT_TRUE(ui.firstName->text().isEmpty());
    EXPECT_EQ(ui.ticks().count(true), kRightCount - 1);

    ui.yeni->click();
    EXPECT_FALSE(window.enteringNew());
    EXPECT_EQ(ui.login->text(), "ALI");
    EXPECT_EQ(ui.firstName->text(), "Ali");
    EXPECT_EQ(ui.ticks(), aliTicks);
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(UserWindowTest, RefusedSaveStaysInNewEntryAndGoodSaveReturnsToBrowse) {
    TUserF window(admin);
    Controls ui(window);
    ui.yeni->click();

    struct Case {
        const char* login;
        const char* password;
        const char* confirmation;
        const char* title;
        const char* textStart;
    };
    const Case refused[] = {
        {" ", "p", "p", "Eksik Alan Bilgisi", "Kullanıcı adı alanını boş"},
        {"VELI", " ", " ", "Eksik Alan Bilgisi", "Parolayı boş bırakamazsınız"},
        {"VELI", "p", "q", "Eksik Alan Bilgisi", "Girmiş olduğunuz parolayla onay"},
        {"ALI", "p", "p", "Alan Çakışması", "Girmiş olduğunuz kullanıcı adı daha önce"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.textStart);
        boxes.messages.clear();
        ui.type(c.login, c.password, c.confirmation);
        ui.kaydet->click();
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].title, c.title);
        EXPECT_TRUE(boxes.messages[0].text.startsWith(c.textStart));
        EXPECT_EQ(boxes.messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(window.enteringNew());
    }

    boxes.messages.clear();
    ui.selectAll->click();
    ui.type("VELI", "p", "p");
    ui.kaydet->click();
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_FALSE(window.enteringNew());
    EXPECT_EQ(ui.listedLogins(), QStringList({"ADMIN", "ALI", "VELI"}));
    EXPECT_EQ(ui.login->text(), "VELI");
    EXPECT_EQ(ui.ticks(), repeated(true));
    EXPECT_TRUE(CheckLogin(t.dm(), "VELI", "p", nullptr));
}

TEST_F(UserWindowTest, DeleteAsksFirstAndNoKeepsTheUser) {
    TUserF window(admin);
    Controls ui(window);
    ui.list->setCurrentCell(1, 0);

    boxes.answers = {QMessageBox::No};
    ui.sil->click();
    ASSERT_EQ(boxes.titles(), QStringList({"Kullanıcı Silme Onay"}));
    EXPECT_EQ(boxes.messages[0].icon, QMessageBox::Question);
    EXPECT_TRUE(boxes.messages[0].text.contains("giremeyecek.\rSilme"));
    EXPECT_EQ(ui.listedLogins(), QStringList({"ADMIN", "ALI"}));

    boxes.answers = {QMessageBox::Yes};
    ui.sil->click();
    EXPECT_EQ(ui.listedLogins(), QStringList({"ADMIN"}));
}

TEST_F(UserWindowTest, UserChangingHisOwnRowKeepsHisLoginAndRights) {
    Session ali(t.dm());
    ali.setUser("ALI");
    TUserF window(ali);
    Controls ui(window);
    const QList<bool> ticks = ui.ticks();
    EXPECT_TRUE(ui.login->isReadOnly());

    ui.type("ALI", "yeni parola", "yeni parola");
    ui.degistir->click();
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(ali.user(), "ALI");
    EXPECT_EQ(ui.listedLogins(), QStringList({"ALI"}));
    EXPECT_EQ(ui.ticks(), ticks);
    EXPECT_TRUE(CheckLogin(t.dm(), "ALI", "yeni parola", nullptr));
}

TEST_F(UserWindowTest, ActivityListShowsTheChosenKindAndDaysNewestFirst) {
    const QDate today = QDate::currentDate();
    QFile log(ActivityLogPath("ALI"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    for (const ActivityRecord& r :
         {ActivityRecord{"ALI", today.addDays(-5), QTime(8, 0), 3, "eski"},
          ActivityRecord{"ALI", today.addDays(-1), QTime(9, 5, 7), 3, "dün"},
          ActivityRecord{"ALI", today, QTime(8, 0), 1, "Programa Girdi..."},
          ActivityRecord{"ALI", today, QTime(10, 0), 3, "bugün"}})
        log.write(EncodeActivityRecord(r));
    log.close();

    TUserInfoF window("ALI");
    window.show();
    auto* list = child<QTreeWidget>(window, "activityList");
    auto column = [list](int c) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    };
    EXPECT_EQ(child<QComboBox>(window, "kindBox")->currentIndex(), -1);
    EXPECT_EQ(column(2), QStringList({"bugün", "Programa Girdi...", "dün", "eski"}));
    EXPECT_EQ(child<QDateEdit>(window, "firstDate")->date(), today.addDays(-1));
    EXPECT_EQ(child<QDateEdit>(window, "lastDate")->date(), today);

    child<QComboBox>(window, "kindBox")->setCurrentIndex(3); // "Personel Kart Bilgileri"
    child<QCheckBox>(window, "rangeBox")->setChecked(true);
    child<QPushButton>(window, "refreshButton")->click();
    EXPECT_EQ(column(2), QStringList({"bugün", "dün"}));
    EXPECT_EQ(column(0)[1],
              QLocale(QLocale::Turkish).toString(today.addDays(-1), "dd MMMM yyyy dddd"));
    EXPECT_EQ(column(1)[1], "09:05:07");
}

TEST(RightCheckTest, MissingRightShowsTheRestrictionMessage) {
    TestDatabase t;
    MessageRecorder boxes;
    Session admin(t.dm());
    admin.setUser("ADMIN");
    Users(admin).add({"ALI", "a1", "a1", "", "", {}});
    t.dm().exec("update kullanici set rapor = null, sgba = -1 where kad = ?", {"ALI"});
    Session ali(t.dm());
    ali.setUser("ALI");

    EXPECT_TRUE(ui::CheckRight(ali, nullptr, "SGBA"));
    EXPECT_FALSE(ui::CheckRight(ali, nullptr, "RAPOR"));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].title, "Yetki Kısıtlaması");
    EXPECT_EQ(boxes.messages[0].text,
              "Bu bölüm ile ilgili işlem yapmanız için yetkiniz yok. Lütfen daha fazla bilgi "
              "için sistem yöneticiniz ile görüşünüz.");
    EXPECT_EQ(boxes.messages[0].icon, QMessageBox::Critical);
}

} // namespace
