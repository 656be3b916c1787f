#include "MessageRecorder.h"
#include "db/NetworkShare.h"
#include "db/PrivateServer.h"
#include "support/TestDatabase.h"
#include "ui/TKurulumF.h"
#include "ui/TSunucuF.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The program folder of the desk whose windows are open, for as long as the scope lives.
class DeskFolder {
public:
    explicit DeskFolder(const QString& folder) : before(qgetenv("DORVANE_HOME")) {
        qputenv("DORVANE_HOME", QFile::encodeName(folder));
    }
    ~DeskFolder() { qputenv("DORVANE_HOME", before); }
    DeskFolder(const DeskFolder&) = delete;
    DeskFolder& operator=(const DeskFolder&) = delete;

private:
    QByteArray before;
};

// The desk that holds the data (the test database, through its installation's server on
// loopback) and another desk, a program folder of its own at its first start.
class NetworkWindowsTest : public ::testing::Test {
protected:
    QString share(TSunucuF& window) {
        child<QLineEdit>(window, "addressBox")->setText("127.0.0.1");
        child<QPushButton>(window, "shareButton")->click();
        return child<QPlainTextEdit>(window, "codeBox")->toPlainText();
    }

    // "Ağdaki sunucuya bağlan" on the other desk, the code typed into the box it asks with.
    bool connectDesk(const QString& code) {
        const DeskFolder at(desk.path());
        TKurulumF setup(deskSettings);
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                EXPECT_EQ(box->textEchoMode(), QLineEdit::Password);
                box->setTextValue(code);
                box->accept();
            }
        });
        child<QPushButton>(setup, "networkButton")->click();
        return setup.result() == QDialog::Accepted;
    }

    QString deskAccount() const { return db::NetworkAccountFile(desk.path()); }
    QByteArray deskSettingsText() const {
        QFile f(desk.filePath("Data/Settings.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString stateText(TSunucuF& window) { return child<QLabel>(window, "stateLabel")->text(); }

    SharedTestDatabases shared;
    TestDatabase t;
    Settings settings;
    MessageRecorder boxes;
    QTemporaryDir desk;
    Settings deskSettings{desk.filePath("Data/Settings.ini")};
};

TEST_F(NetworkWindowsTest, TheShareWindowShowsTheCodeOnceAndADeskConnectsWithItAtFirstStart) {
    TSunucuF window(t.dm(), settings);
    EXPECT_TRUE(stateText(window).contains("paylaşılmıyor"));
    const QString code = share(window);
    ASSERT_TRUE(boxes.messages.isEmpty()) << boxes.messages[0].text.toStdString();
    const std::optional<db::ConnectionCode> decoded = db::DecodeConnectionCode(code);
    ASSERT_TRUE(decoded.has_value()) << code.toStdString();
    const int port = db::PrivateServer(t.folder()).engineFolder().port;
    EXPECT_EQ(decoded->address, "127.0.0.1");
    EXPECT_EQ(decoded->port, port);
    EXPECT_TRUE(
        stateText(window).contains(QStringLiteral("paylaşılıyor: 127.0.0.1, kapı %1").arg(port)))
        << stateText(window).toStdString();
    // The program's own connection is open again after the server's restart.
    EXPECT_EQ(t.dm().scalar("select count(*) from kullanici where kad = 'ADMIN'").toInt(), 1);
    // The code is shown once: the window opened again tells the share, not the code.
    {
        TSunucuF again(t.dm(), settings);
        EXPECT_TRUE(child<QPlainTextEdit>(again, "codeBox")->toPlainText().isEmpty());
        EXPECT_TRUE(stateText(again).contains("paylaşılıyor"));
    }

    // Sharing again makes a new code; a broken code and the old one are refused in Turkish and
    // the other desk keeps nothing.
    const QString newCode = share(window);
    ASSERT_NE(newCode, code);
    const struct {
        const char* name;
        QString code;
        const char* says;
    } refused[] = {{"broken", "DV1-bozuk", "Bağlantı kodu geçersiz"},
                   {"old", code, "bağlantı kodu yanlış ya da eski olabilir"}};
    for (const auto& c : refused) {
        boxes.messages.clear();
        EXPECT_FALSE(connectDesk(c.code)) << c.name;
        ASSERT_EQ(boxes.messages.size(), 1) << c.name;
        EXPECT_TRUE(boxes.messages[0].text.contains(QString::fromUtf8(c.says)))
            << c.name << ": " << boxes.messages[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(deskAccount())) << c.name;
        EXPECT_FALSE(deskSettingsText().contains("dorvane")) << c.name;
    }

    // The right code: the database named in the settings, the account in an owner-only file
    // beside them and nowhere else, no exit backup on that desk.
    boxes.messages.clear();
    EXPECT_TRUE(connectDesk(newCode));
    EXPECT_TRUE(boxes.messages.isEmpty());
    const QString database = db::SharedDatabaseOn("127.0.0.1", port);
    EXPECT_EQ(deskSettings.databasePath(), database);
    EXPECT_FALSE(deskSettings.autoBackup());
    EXPECT_EQ(QFile::permissions(deskAccount()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const std::optional<db::ConnectionCode> right = db::DecodeConnectionCode(newCode);
    EXPECT_FALSE(deskSettingsText().contains(right->password.toLatin1()));
    TDmod other;
    other.connectAs(database, db::kSuiteUser, right->password);
    EXPECT_EQ(other.scalar("select count(*) from kullanici where kad = 'ADMIN'").toInt(), 1);
    other.disconnect();

    // Closing the share: the desk's code stops working, this desk goes on.
    child<QPushButton>(window, "unshareButton")->click();
    ASSERT_EQ(boxes.titles(), QStringList({"Bilgi"}));
    EXPECT_TRUE(boxes.messages[0].text.contains("paylaşım kapatıldı"));
    EXPECT_TRUE(stateText(window).contains("paylaşılmıyor"));
    EXPECT_EQ(t.dm().scalar("select count(*) from kullanici where kad = 'ADMIN'").toInt(), 1);
    EXPECT_THROW(other.connectAs(database, db::kSuiteUser, right->password), db::DbError);
}

} // namespace
