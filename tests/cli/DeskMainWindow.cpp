// The main program of a desk as its own main() starts it (program folder from DORVANE_HOME, the
// installation's engine, the main window with its first-start and login windows), with a user
// at the keyboard: once the login window shows, ADMIN logs in with the password of
// DORVANE_PASSWORD; once the session has begun, the status panels are printed and the window is
// closed the way a user closes it. With --wc, the session first starts Gatrova with the "WC"
// button and waits seven seconds for what the main program says about it. Message boxes are
// printed and answered (Ok, No). Exit code 0 after a login, 1 when none came within two minutes.

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "db/FirebirdEnvironment.h"
#include "db/TDmod.h"
#include "ui/Messages.h"
#include "ui/TAnaf.h"
#include "ui/TPassf.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void print(const QString& text) {
    std::fputs((text + "\n").toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Types the user and password into the login window and presses its button, once.
bool logIn(TPassf& login) {
    auto* user = login.findChild<QLineEdit*>("userBox");
    auto* password = login.findChild<QLineEdit*>("passwordBox");
    auto* ok = login.findChild<QPushButton*>("okButton");
    if (!user || !password || !ok)
        return false;
    user->setText("ADMIN");
    password->setText(qEnvironmentVariable("DORVANE_PASSWORD"));
    ok->click();
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::SetMessageHandler([](QWidget*, const ui::MessageRequest& request) {
        print("Kutu: " + request.title + ": " + request.text);
        return request.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    EnsureProgramFolders();
    try {
        db::PrepareFirebirdEnvironment(ProgramFolder());
    } catch (const db::DbError& e) {
        print("Kutu: " + e.text);
        return 1;
    }
    Settings settings;
    TDmod dm;
    TAnaf main(dm, settings);

    const bool startGatrova = app.arguments().contains("--wc");
    int code = 1;
    bool typed = false;
    QElapsedTimer started, sinceWc;
    started.start();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (main.session().loggedIn() && startGatrova && !sinceWc.isValid()) {
            sinceWc.start();
            main.findChild<QAction*>("wc")->trigger();
        } else if (main.session().loggedIn() && (!startGatrova || sinceWc.elapsed() > 7000)) {
            user.stop();
            for (int panel = 1; panel < TAnaf::kStatusPanelCount; ++panel)
                print(main.statusPanelText(panel));
            code = 0;
            main.close();
        } else if (auto* login = qobject_cast<TPassf*>(QApplication::activeModalWidget());
                   login && !typed) {
            typed = logIn(*login);
        } else if (started.elapsed() > 120000) {
            print("Oturum açılmadı.");
            QApplication::exit(1);
        }
    });
    user.start(100);
    main.startRun();
    main.show();
    const int ended = app.exec();
    return code == 0 ? ended : 1;
}
