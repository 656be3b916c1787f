#include "common/CommandLineInfo.h"
#include "common/FilePreparation.h"
#include "common/QtTranslations.h"
#include "common/widgets/WindowAdjustments.h"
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

#include <optional>

namespace {

const char* const kUsage =
    "Kullanım: dorvane [--help] [--version]\n"
    "\n"
    "Personel devam kontrol, puantaj ve bordro programının penceresini açar; başka seçenek\n"
    "almaz.\n"
    "\n"
    "Program klasörü (Data/Settings.ini, Temp/): DORVANE_HOME ortam değişkeninin gösterdiği\n"
    "klasör; yoksa Data/ ya da Report/ içeriyorsa programın bulunduğu klasör; yoksa\n"
    "~/.local/share/dorvane. Veri tabanı Data/Settings.ini dosyasının [Database] Path\n"
    "değeridir; ilk başlatmada yoksa oluşturulur.\n"
    "\n"
    "  --help     Bu yardımı gösterir.\n"
    "  --version  Sürümü gösterir.\n"
    "\n"
    "Pencere açmadan yapılan işler (veri tabanı kurma, aktarım, puantaj, raporlar) için:\n"
    "dorvane-cli --help\n";

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered =
            cli_info::Answer(argc, argv, "dorvane", QString::fromUtf8(kUsage)))
        return *answered;
    const int signalFd = ui::BlockTerminationSignals();

    QApplication app(argc, argv);
    QApplication::setApplicationName(ui::identity::kApplicationTitle);
    QApplication::setApplicationVersion(cli_info::SuiteVersion());
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    LoadQtTurkishTexts(app);
    InstallWindowAdjustments(app);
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
