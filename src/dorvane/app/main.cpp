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
#include "ui/TerminationSignals.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QSplashScreen>

int main(int argc, char* argv[]) {
    const int signalFd = ui::BlockTerminationSignals();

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
    ui::CloseWindowsOnTermination(signalFd, main);
    // The splash stays on top; it goes before the warning of an abnormal last run.
    splash.close();
    main.startRun();
    // Without a window manager a maximised window keeps its size; give it the screen.
    main.setGeometry(main.screen()->availableGeometry());
    main.showMaximized();
    return app.exec();
}
