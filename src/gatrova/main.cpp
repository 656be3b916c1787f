#include "common/CommandLineInfo.h"
#include "common/QtTranslations.h"
#include "common/widgets/WindowAdjustments.h"
#include "core/Settings.h"
#include "gatrova/engine/Headless.h"
#include "gatrova/engine/Home.h"
#include "gatrova/ui/Start.h"
#include "gatrova/ui/TfrmMain.h"
#include "ui/TerminationSignals.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QString homeOption(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--home" && i + 1 < args.size())
            return args[i + 1];
        if (args[i].startsWith("--home="))
            return args[i].mid(7);
    }
    return QString();
}

// Reports are painted even without a display: headless runs use the offscreen platform.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[],
                                                  const QStringList& args) {
    if (!gatrova::IsHeadless(args))
        return std::make_unique<QApplication>(argc, argv);
    if (!gatrova::WantsReport(args))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    // A scheduled run is not stopped halfway by a termination request; a killed one is resumed
    // by the next run.
    if (const std::optional<int> answered =
            cli_info::Answer(argc, argv, "Gatrova", gatrova::CommandLineHelp()))
        return *answered;
    const int signalFd = ui::BlockTerminationSignals();
    const QStringList args = argumentsOf(argc, argv);
    const auto app = makeApplication(argc, argv, args);
    QCoreApplication::setApplicationName("Gatrova");
    LoadQtTurkishTexts(*app);
    if (auto* windows = qobject_cast<QApplication*>(app.get()))
        InstallWindowAdjustments(*windows);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    const gatrova::Home home(homeOption(args));
    const QString token = qEnvironmentVariable(gatrova::kTokenVariable);
    qunsetenv(gatrova::kTokenVariable); // programs started from here do not inherit it
    if (!home.acceptsToken(token)) {
        // No window; the main program that started us shows this line to its user.
        std::fputs(
            ("Gatrova: geçersiz veya eksik başlatma anahtarı (" + home.settingsFile() + ").\n")
                .toUtf8()
                .constData(),
            stderr);
        return 3;
    }
    // The database is shared with the main program through its installation's engine.
    if (!gatrova_ui::UseInstallationEngine(home, gatrova::IsHeadless(args)))
        return 1;
    if (gatrova::IsHeadless(args))
        return gatrova::RunHeadless(home, args);

    TDmod dm;
    if (!gatrova_ui::ConnectOrExplain(dm, home))
        return 1;
    // The preview window keeps its few settings (the mail program's token) beside ours.
    Settings settings(home.settingsFile());
    TfrmMain main(dm, home, settings);
    ui::CloseWindowsOnTermination(signalFd, main);
    main.show();
    return app->exec();
}
