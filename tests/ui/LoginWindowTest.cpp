/*
 * Drives the login dialog TPassf through its named child widgets against a test database, while
 * MessageRecorder captures every message box instead of showing it. The fixture gives each test a
 * fresh database, settings and recorder. logIn fills the user and password boxes and clicks OK,
 * and each test then checks the recorded boxes and the dialog's result. Answers queued in
 * boxes.answers decide what the question boxes return, which is how the Yes and No paths are
 * chosen.
 */
#include "MessageRecorder.h"
#include "core/Session.h"
#include "support/TestDatabase.h"
#include "ui/TPassf.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class LoginWindowTest : public ::testing::Test {
protected:
    void logIn(TPassf& window, const QString& user, const QString& password) {
        // child throws with the widget's name when it is not found, so a renamed widget fails the
        // test instead of crashing on null.
        child<QLineEdit>(window, "userBox")->setText(user);
        child<QLineEdit>(window, "passwordBox")->setText(password);
        child<QPushButton>(window, "okButton")->click();
    }

    TestDatabase t;
    Settings settings;
    MessageRecorder boxes;
};

TEST_F(LoginWindowTest, WrongPasswordIsRejectedWithTheLoginErrorThenRightOneAccepted) {
    TPassf window(t.dm(), settings);
    window.show();
    logIn(window, "ADMIN", "yanlis");
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].title, "Kullanıcı Giriş Hatası");
    EXPECT_EQ(boxes.messages[0].text, "Girmiş olduğunuz Kullanıcı Adı veya Parola yanlış. "
                                      "Lütfen Kullanıcı Adını ve Parolasını giriniz...");
    EXPECT_EQ(boxes.messages[0].icon, QMessageBox::Critical);
    // The dialog stays open after a failed attempt with a Rejected result, so the same window can
    // be used for the second try.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);

    logIn(window, "ADMIN", TestDatabase::kAdminPassword);
    // The count stays at one, so a successful login shows no box of its own.
    EXPECT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.loggedInUser(), "ADMIN");
    EXPECT_EQ(ReadLastUser(settings.textCipher()), "ADMIN");
}

TEST_F(LoginWindowTest, RemembersTheLastUser) {
    WriteLastUser(settings.textCipher(), "VELİ");
    TPassf window(t.dm(), settings);
    EXPECT_EQ(child<QLineEdit>(window, "userBox")->text(), "VELİ");
}

TEST_F(LoginWindowTest, UnreachableDatabaseAsksAndYesKeepsTheWindowNoEndsIt) {
    // The path points at a file the test database folder does not contain, so connecting fails
    // before the password is checked.
    settings.setValue("Database/Path", t.folder() + "/Data/Yok.gdb");
    TPassf window(t.dm(), settings);
    window.show();

    // Yes answers the first, question box; the second box finds the queue empty and gets the
    // recorder's default.
    boxes.answers = {QMessageBox::Yes};
    logIn(window, "ADMIN", TestDatabase::kAdminPassword);
    ASSERT_EQ(boxes.titles(),
              QStringList({"Veri Tabanı Bağlantı Hatası", "Veri Tabanı Bağlantı Hatası"}));
    EXPECT_EQ(boxes.messages[0].icon, QMessageBox::Question);
    EXPECT_TRUE(boxes.messages[1].text.contains("[Database]"));
    EXPECT_TRUE(window.isVisible());

    boxes.answers = {QMessageBox::No};
    logIn(window, "ADMIN", TestDatabase::kAdminPassword);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

} // namespace
