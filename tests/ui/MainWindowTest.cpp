/*
 * Exercises the main window TAnaf as a user sees it. Menu actions are looked up by object name and
 * triggered, and the effects are checked in recorded message boxes, modal dialogs, the activity
 * log, status panels, files and started processes. Each fixture test starts with ALI added beside
 * ADMIN, server status 0 and automatic backup off, and calls beginSession before it triggers
 * items, because rights and status texts follow that user. A modal dialog is caught by a
 * zero-delay timer queued before the trigger, which records the dialog's title and rejects it so
 * the trigger returns. Outside programs are replaced by shell scripts that leave files behind, and
 * those files are polled.
 */
#include "MessageRecorder.h"
#include "common/IniFile.h"
#include "core/ActivityLog.h"
#include "core/AppPaths.h"
#include "core/Users.h"
#include "support/PrivateServerScope.h"
#include "support/ProgramCopies.h"
#include "support/RunDays.h"
#include "support/TestDatabase.h"
#include "terminals/CollectionRecord.h"
#include "ui/TAnaf.h"
#include "ui/THelpF.h"
#include "ui/payroll/PayrollWindows.h"
#include "ui/terminals/CollectionPanel.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // The user is added through an ADMIN session. ALI starts with no rights, and tests grant them
    // by setting a column of kullanici to -1.
    void SetUp() override {
        Session admin(t.dm());
        admin.setUser("ADMIN");
        Users(admin).add({"ALI", "a1", "a1", "", "", {}});
        settings.setValue("Database/ServerStatus", 0);
        settings.setAutoBackup(false);
    }

    // Throws instead of returning null, so a misspelt or removed item fails the test with its
    // name.
    QAction* item(TAnaf& window, const char* name) {
        auto* action = window.findChild<QAction*>(name);
        if (!action)
            throw std::runtime_error(std::string("no menu item ") + name);
        return action;
    }

    // Each user has an activity log file of their own, read fresh on every call.
    QList<ActivityRecord> logOf(const QString& user) {
        return ReadActivityLog(ActivityLogPath(user));
    }

    TestDatabase t;
    Settings settings;
    MessageRecorder boxes;
};

TEST_F(MainWindowTest, TerminalSettingsStayDisabledForUsersOtherThanAdmin) {
    // Each user gets a fresh window, so one user's lock cannot leak into the other's check.
    for (const char* user : {"ADMIN", "ALI"}) {
        SCOPED_TRACE(user);
        TAnaf window(t.dm(), settings);
        window.registerWindow("terminalAyarlari", {}, [] {});
        window.beginSession(user);
        // A window registered after the login does not lift the lock either.
        window.registerWindow("terminalAyarlari", {}, [] {});
        // Enabled only for ADMIN, whether the window was registered before or after the login.
        EXPECT_EQ(item(window, "terminalAyarlari")->isEnabled(), QString(user) == "ADMIN");
    }
}

TEST_F(MainWindowTest, ItemsWithoutAWindowAreDisabledAndRegisteredOnesCheckTheRight) {
    TAnaf window(t.dm(), settings);
    window.beginSession("ALI");
    EXPECT_TRUE(item(window, "maasZammi")->isEnabled()); // the right is asked on opening
    EXPECT_TRUE(item(window, "kullaniciBilgileri")->isEnabled());
    EXPECT_EQ(item(window, "puantaj")->shortcut(), QKeySequence("F5"));

    int opened = 0;
    window.registerWindow("puantaj", "PUANTAJ", [&] { ++opened; });
    // ALI has no PUANTAJ right yet, so the callback is not run and a single critical box is shown
    // instead.
    item(window, "puantaj")->trigger();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(boxes.titles(), QStringList({"Yetki Kısıtlaması"}));
    EXPECT_EQ(boxes.messages[0].icon, QMessageBox::Critical);

    // The right is read again at trigger time, so the same window opens after the update without a
    // new login.
    t.dm().exec("update kullanici set puantaj = -1 where kad = ?", {"ALI"});
    item(window, "puantaj")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(boxes.messages.size(), 1);
}

// A user with reports alone may not change pay: the raise and the carry-over ask the right of
// the personnel records, which guards the salaries in the personnel form.
TEST_F(MainWindowTest, WindowsThatChangePayAskThePersonnelRight) {
    t.dm().exec("update kullanici set rapor = -1 where kad = ?", {"ALI"});
    TAnaf window(t.dm(), settings);
    RegisterPayWindows(window);
    window.beginSession("ALI");
    QStringList opened;
    // The timer fires inside the modal dialog's own event loop, records its title and rejects it.
    // When no dialog opens, processEvents runs the timer at once, so it cannot fire during the
    // next open.
    const auto open = [&](const char* name) {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened << d->windowTitle();
                d->reject();
            }
        });
        item(window, name)->trigger();
        QApplication::processEvents();
    };
    for (const char* name : {"maasZammi", "donemDevir"}) {
        // Cleared for each name, so each item must show exactly one restriction box.
        boxes.messages.clear();
        open(name);
        EXPECT_EQ(boxes.titles(), QStringList({"Yetki Kısıtlaması"})) << name;
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();

    // With perbilgi granted, both windows open in order without any further box.
    t.dm().exec("update kullanici set perbilgi = -1 where kad = ?", {"ALI"});
    for (const char* name : {"maasZammi", "donemDevir"})
        open(name);
    EXPECT_EQ(opened, QStringList({"Personel Maaş Zammı", "Dönem Devir İşlemi"}));
}

TEST_F(MainWindowTest, StatusPanelsShowDayCompanyUserAndDatabase) {
    // Only company 2 carries the '*' mark, and its name is the one expected in the company panel.
    t.dm().exec("insert into firma (kod, ad, aktif) values (1, ?, ' ')", {"Eski Firma"});
    t.dm().exec("insert into firma (kod, ad, aktif) values (2, ?, '*')", {"Çağlar Ltd. Şti."});
    const RunDays run;
    TAnaf window(t.dm(), settings);
    window.beginSession("ALI");
    const QString day = window.statusPanelText(1);
    EXPECT_EQ(day, run.expected(
                       [](const QDate& d) {
                           return "Bugün : " +
                                  QLocale(QLocale::Turkish).toString(d, "dd MMMM yyyy dddd");
                       },
                       day));
    EXPECT_EQ(window.statusPanelText(2), "Firma : Çağlar Ltd. Şti.");
    EXPECT_EQ(window.statusPanelText(3), "Kullanıcı : ALI");
    EXPECT_EQ(window.statusPanelText(4), t.path());
    // The login alone writes one entry, of kind 1.
    ASSERT_EQ(logOf("ALI").size(), 1);
    EXPECT_EQ(logOf("ALI")[0].message, "Programa Girdi...");
    EXPECT_EQ(logOf("ALI")[0].kind, 1);
}

TEST_F(MainWindowTest, BackupAtExitIsWrittenAndTheExitLogged) {
    // Set before the window is built, because the check on the menu item is read from the settings
    // at construction.
    settings.setAutoBackup(true);
    const RunDays run;
    TAnaf window(t.dm(), settings);
    EXPECT_TRUE(item(window, "cikistaYedekAl")->isChecked());
    window.beginSession("ADMIN");
    window.show();
    // Closing the window both writes the backup and logs the exit, with no box on the way.
    window.close();
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.value(0).text.toStdString();
    // The backup name is an underscore, the day as day, month and year digits, and .gbk in Temp.
    const QString backup = run.existing(
        [](const QDate& d) { return ProgramPath("Temp/_" + d.toString("ddMMyyyy") + ".gbk"); });
    EXPECT_GT(QFileInfo(backup).size(), 0);
    // Two entries: the login and the exit.
    ASSERT_EQ(logOf("ADMIN").size(), 2);
    EXPECT_EQ(logOf("ADMIN")[1].message, "Programdan Çıktı...");

    // A freshly built Settings reads false, so toggling the item stores the choice beyond this
    // window.
    item(window, "cikistaYedekAl")->toggle();
    EXPECT_FALSE(Settings().autoBackup());
}

// Waits a little for a detached program to leave its file behind.
QString waitForFile(const QString& path) {
    // Polls up to 100 times with 50 ms between checks, about 5 seconds in all. The extra pause
    // gives the writer time to finish the file, and an empty string comes back when the file never
    // appears.
    for (int i = 0; i < 100 && !QFileInfo::exists(path); ++i)
        QThread::msleep(50);
    QThread::msleep(50);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

TEST_F(MainWindowTest, ItemsForMissingOutsideThingsExplainThemselves) {
    // Each item must explain itself with exactly one box of the given title when its outside
    // program or file is missing.
    const struct {
        const char* item;
        const char* title;
    } cases[] = {
        {"windowsTarihSaat", "Bilgi"},
        {"windowsBolgesel", "Bilgi"},
        {"yedekle", "Bilgi"},
        {"genelTransfer", "Bilgi"},
        {"hesapMakinasi", "Bilgi"},
        {"yardim", "Yardım"},
        {"wc", "Uyarı"},
    };
    TAnaf window(t.dm(), settings);
    window.beginSession("ADMIN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Cleared for each case, so a box left by one item cannot pass for the next.
        boxes.messages.clear();
        item(window, c.item)->trigger();
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].title, c.title);
    }
}

// The database server item opens the share window for the administrator alone.
TEST_F(MainWindowTest, TheDatabaseServerItemOpensTheShareWindowForTheAdministrator) {
    TAnaf window(t.dm(), settings);
    QStringList opened;
    // Same timer pattern as above; when only a box appears, processEvents still drains the queued
    // timer.
    const auto open = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened << d->windowTitle();
                d->reject();
            }
        });
        item(window, "veriTabaniHizmet")->trigger();
        QApplication::processEvents();
    };
    window.beginSession("ALI");
    boxes.messages.clear();
    open();
    EXPECT_EQ(boxes.titles(), QStringList({"Bilgi"}));
    EXPECT_TRUE(opened.isEmpty());

    // beginSession switches the user on the same window, so the right is checked again for ADMIN.
    window.beginSession("ADMIN");
    boxes.messages.clear();
    open();
    EXPECT_EQ(opened, QStringList({"Ağda Paylaşım"}));
}

// Catches what the program hands to the desktop's browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Filled by open, which setUrlHandler calls by slot name for every file URL handed to the
    // desktop.
    QList<QUrl> opened;
public slots:
    // The name must stay a slot called open, because the handler is registered by that string.
    void open(const QUrl& url) { opened << url; }
};

// Help needs no web browser: F1 shows the start page in the program's own help window, whose
// links lead to the other pages and back.
TEST_F(MainWindowTest, F1ShowsTheHelpInsideTheProgram) {
    // Links the source help folder into the program folder. QFile::link returns false when the
    // link name already exists.
    ASSERT_TRUE(QFile::link(SourcePath("Yardim"), ProgramPath("Yardim")));
    UrlRecorder urls;
    // From here on, any file URL sent to the desktop's browser lands in urls.opened instead of
    // leaving the program.
    QDesktopServices::setUrlHandler("file", &urls, "open");
    TAnaf window(t.dm(), settings);
    window.beginSession("ADMIN");
    QAction* help = item(window, "yardim");
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    help->trigger(); // the same window again
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_TRUE(urls.opened.isEmpty());
    const QList<THelpF*> helps = window.findChildren<THelpF*>();
    // The second trigger reuses the first help window instead of making another.
    ASSERT_EQ(helps.size(), 1);
    THelpF& helpWindow = *helps[0];
    EXPECT_TRUE(helpWindow.isVisible());
    QTextBrowser* pages = helpWindow.browser();
    EXPECT_EQ(pages->source().toLocalFile(), ProgramPath("Yardim/index.html"));
    EXPECT_EQ(helpWindow.windowTitle(), "Yardım - Dorvane Yardım");
    EXPECT_TRUE(pages->toPlainText().contains("Yeni bir firma hangi sırayla kurulur"));

    // The first link of the page, reached and followed with the keyboard.
    pages->setFocus();
    // Tab moves focus to the first link of the page and Return follows it.
    for (const Qt::Key k : {Qt::Key_Tab, Qt::Key_Return}) {
        QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(pages, &key);
    }
    EXPECT_EQ(pages->source().toLocalFile(), ProgramPath("Yardim/kullanicilar.html"));
    EXPECT_TRUE(pages->toPlainText().contains("Kullanıcı"))
        << pages->toPlainText().left(200).toStdString();
    // Following the link pushed the start page onto the browser's history, so backward returns
    // there.
    EXPECT_TRUE(pages->isBackwardAvailable());
    pages->backward();
    EXPECT_EQ(pages->source().toLocalFile(), ProgramPath("Yardim/index.html"));
}

// Every page the help links to exists, and the topics the windows open have a page.
TEST(HelpPages, LinksAndTopicsLeadToPages) {
    const QDir help(SourcePath("Yardim"));
    // These topics must have their own pages.
    for (const char* topic : {"index", "sgba", "kullanicilar"})
        EXPECT_TRUE(help.exists(QString(topic) + ".html")) << topic;
    // Captures an href target up to a quote or '#'. For "page.html#part" only page.html is
    // checked, and href="#top" does not match at all, because at least one character other than
    // '#' must follow the quote.
    static const QRegularExpression link("href=\"([^\"#]+)");
    for (const QString& page : help.entryList({"*.html"}, QDir::Files)) {
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains("<html lang=\"tr\">")) << page.toStdString();
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(help.exists(target))
                << page.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST_F(MainWindowTest, ToolsAndGatrovaAreStartedWithTheirArguments) {
    const QString out = t.folder() + "/Temp/started.txt";
    // The editor setting is a full shell command, so the quoted echo shows that the whole command
    // line reaches the shell.
    settings.setValue("Tools/Editor", "/bin/sh -c \"echo 'yazı editörü' > '" + out + "'\"");
    QDir(t.folder()).mkpath("Gatrova100");
    const QString gatrova = t.folder() + "/Gatrova100/Gatrova";
    QFile script(gatrova);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The token arrives in the environment; the command line carries no argument.
    script.write("#!/bin/sh\necho \"$GATROVA_TOKEN $#\" > \"$(dirname \"$0\")/token.txt\"\n");
    script.close();
    // Without the owner-execute bit the script could not be started.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    TAnaf window(t.dm(), settings);
    window.beginSession("ADMIN");
    item(window, "yaziEditoru")->trigger();
    EXPECT_EQ(waitForFile(out), "yazı editörü");
    item(window, "wc")->trigger();
    // The script prints the token and then its argument count, so "<token> 0" means the token came
    // through the environment and no arguments were passed.
    EXPECT_EQ(waitForFile(t.folder() + "/Gatrova100/token.txt"),
              settings.gatrovaLaunchToken() + " 0");
    const QString written = t.folder() + "/Gatrova100/Data/Settings.ini";
    EXPECT_EQ(IniFile::read(written, "Gatrova", "LaunchToken"), settings.gatrovaLaunchToken());
    EXPECT_EQ(IniFile::read(written, "Database", "Path"), settings.databasePath());
    EXPECT_EQ(IniFile::read(written, "Database", "Installation"), t.folder());
    // Settings.ini holds the launch token, so it must carry no read bit for the group or for
    // others.
    EXPECT_EQ(QFileInfo(written).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(boxes.messages.isEmpty());
}

// Runs the event loop until a box comes or the time is up.
void waitForBox(const MessageRecorder& boxes, int ms) {
    // Runs the event loop between pauses, because the box about an ended process is posted through
    // queued events. 5000 ms gives 100 rounds of 50 ms.
    for (int waited = 0; waited < ms && boxes.messages.isEmpty(); waited += 50) {
        QApplication::processEvents();
        QThread::msleep(50);
    }
}

void writeProgram(const QString& path, const QByteArray& script) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    // The owner-execute bit lets the window start the script.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// A Gatrova that ends as soon as it starts is explained to the user, with what it said.
TEST_F(MainWindowTest, AGatrovaThatEndsAtOnceIsExplained) {
    // A script that writes to its standard error has that line shown; one that exits silently gets
    // a fixed sentence instead.
    const struct {
        const char* name;
        QByteArray script;
        const char* shown;
    } cases[] = {
        {"refused token",
         "#!/bin/sh\necho 'Gatrova: geçersiz veya eksik başlatma anahtarı.' >&2\nexit 3\n",
         "Gatrova: geçersiz veya eksik başlatma anahtarı."},
        {"ends silently", "#!/bin/sh\nexit 1\n", "Bir hata iletisi bırakmadı."},
    };
    for (const auto& c : cases) {
        writeProgram(t.folder() + "/Gatrova100/Gatrova", c.script);
        boxes.messages.clear();
        // A fresh window for each case, so state from the previous script's end cannot carry over.
        TAnaf window(t.dm(), settings);
        window.beginSession("ADMIN");
        item(window, "wc")->trigger();
        waitForBox(boxes, 5000);
        ASSERT_EQ(boxes.titles(), QStringList{"Program Başlatılamadı"}) << c.name;
        EXPECT_TRUE(boxes.messages[0].text.contains("açılır açılmaz kapandı")) << c.name;
        EXPECT_TRUE(boxes.messages[0].text.contains(QString::fromUtf8(c.shown)))
            << boxes.messages[0].text.toStdString();
    }
}

// "WC" opens the real Gatrova, placed where the main program looks for it, on the main
// program's database: it stays up and nothing is shown in the main program.
TEST(MainWindowGatrovaTest, WcOpensGatrova) {
    SharedTestDatabases shared;
    TestDatabase t;
    Settings settings;
    settings.setValue("Database/ServerStatus", 0);
    settings.setAutoBackup(false);
    MessageRecorder boxes;
    const QString gatrova = t.folder() + "/Gatrova100/Gatrova";
    QDir().mkpath(t.folder() + "/Gatrova100");
    // The real program is copied to where the main window looks for it, beside the test database
    // folder.
    ASSERT_TRUE(QFile::copy(GATROVA_EXE, gatrova));
    const EndsPrograms ender{gatrova};
    {
        TAnaf window(t.dm(), settings);
        window.beginSession("ADMIN");
        window.findChild<QAction*>("wc")->trigger();
        waitForBox(boxes, 7000);
    }
    EXPECT_TRUE(boxes.messages.isEmpty())
        << (boxes.messages.isEmpty() ? "" : boxes.messages[0].text.toStdString());
    // Exactly one process, so the trigger started it only once.
    EXPECT_EQ(ProcessesOf(gatrova).size(), 1);
    // What Gatrova says on its standard error is kept for the user alone.
    EXPECT_EQ(QFile(ProgramPath("Temp/Gatrova.err")).permissions() & 0x0077,
              QFileDevice::Permissions());
}

TEST_F(MainWindowTest, AnAbnormalEndOfTheLastRunIsReportedOnce) {
    // The marker claims the previous run ended abnormally.
    WriteRunMarker(true);
    {
        TAnaf window(t.dm(), settings);
        window.startRun();
        ASSERT_EQ(boxes.titles(), QStringList({"Uyarı"}));
        EXPECT_TRUE(boxes.messages[0].text.endsWith("Hata Kodu : IOCTRL"));
        // The marker still reads abnormal while the window that reported it lives.
        EXPECT_TRUE(PreviousRunEndedAbnormally());
    }
    // Destroying the window clears the marker, so the next window stays silent and the count stays
    // at one.
    EXPECT_FALSE(PreviousRunEndedAbnormally());
    TAnaf next(t.dm(), settings);
    next.startRun();
    EXPECT_EQ(boxes.messages.size(), 1);
}

} // namespace

#include "MainWindowTest.moc"

TEST_F(MainWindowTest, ShowsTheDevicesTheUnattendedCollectionRecorded) {
    {
        TAnaf window(t.dm(), settings);
        // With no collection record stored, the panel starts hidden.
        EXPECT_FALSE(window.findChild<ui::CollectionPanel*>("toplamaPaneli")->isVisibleTo(&window));
    }
    const QDateTime now = QDateTime::currentDateTime();
    // Stores one collection record with a single device.
    ASSERT_TRUE(terminals::StoreCollectionRecord(ProgramFolder(), {now, now, false, "Toplama"},
                                                 {{"SBX", "Kapı", now, now, false, 2, ""}}));
    TAnaf window(t.dm(), settings);
    const auto* panel = window.findChild<ui::CollectionPanel*>("toplamaPaneli");
    EXPECT_TRUE(panel->isVisibleTo(&window));
    // The second window reads the stored record when it is built and shows one line for the
    // device, naming it with its code in brackets.
    ASSERT_EQ(panel->lines().size(), 1);
    EXPECT_TRUE(panel->lines()[0].text.startsWith("Kapı (SBX): son okuma "));
}
