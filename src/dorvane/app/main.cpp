#include "common/FilePreparation.h"
#include "common/QtTranslations.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "db/FirebirdEnvironment.h"
#include "db/TDmod.h"
#include "ui/Controls.h"
#include "ui/Identity.h"
#include "ui/Messages.h"
#include "ui/TAnaf.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>
#include <QSplashScreen>
#include <QTimer>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// The database client library handles SIGTERM and SIGINT by shutting its engine down
// under the program. Both are blocked in every thread before the first attach and read
// here instead, so that a termination request closes the main window normally.
int blockTerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

// Closes the modal windows from the top down (each answered as if cancelled), then the
// main window.
void closeAllWindows(QMainWindow& main) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, &main, [&main] { closeAllWindows(main); });
        return;
    }
    main.close();
}

void watchTerminationSignals(int fd, QMainWindow& main) {
    if (fd < 0)
        return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &main);
    QObject::connect(notifier, &QSocketNotifier::activated, &main, [fd, &main] {
        signalfd_siginfo info;
        while (read(fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        closeAllWindows(main);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    const int signalFd = blockTerminationSignals();

    QApplication app(argc, argv);
    QApplication::setApplicationName(ui::identity::kApplicationTitle);
    QApplication::setApplicationVersion(QStringLiteral("0.1"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    LoadQtTurkishTexts(app);
    EnsureProgramFolders();
    try {
        db::PrepareFirebirdEnvironment(ProgramFolder());
    } catch (const db::DbError& e) {
        ui::ShowError(nullptr, "Uyarı", e.text);
        return 1;
    }

    QSplashScreen splash(ui::ProductPicture(QSize(520, 260), ui::identity::kProductLine));
    splash.showMessage("Yükleniyor Lütfen Bekleyiniz...", Qt::AlignBottom | Qt::AlignHCenter,
                       Qt::white);
    splash.show();
    app.processEvents();

    if (GetOS() == 0) {
        splash.close();
        ui::ShowError(nullptr, "Error", "Invalid Operation System.");
        return 1;
    }

    Settings settings;
    TDmod dm;
    TAnaf main(dm, settings);
    watchTerminationSignals(signalFd, main);
    // The splash stays on top; it goes before the warning of an abnormal last run.
    splash.close();
    main.startRun();
    // Without a window manager a maximised window keeps its size; give it the screen.
    main.setGeometry(main.screen()->availableGeometry());
    main.showMaximized();
    return app.exec();
}
