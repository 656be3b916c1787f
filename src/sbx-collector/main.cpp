#include "HeadlessTransfer.h"
#include "TDataModul.h"
#include "common/CommandLineInfo.h"
#include "common/QtTranslations.h"
#include "common/widgets/WindowAdjustments.h"
#include "ui/TAnaForm.h"

#include <QApplication>
#include <QDir>

#include <memory>
#include <optional>

namespace {

// The program folder: --home DIR, otherwise the executable's folder.
QString programFolder(const QStringList& args, const QString& executableFolder) {
    const int i = args.indexOf("--home");
    if (i >= 0 && i + 1 < args.size())
        return QDir(args[i + 1]).absolutePath();
    return executableFolder;
}

bool isCommandLineRun(const QStringList& args) {
    return args.contains("--transfer");
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered =
            cli_info::Answer(argc, argv, "sbx-collector", sbx::CommandLineHelp()))
        return *answered;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (isCommandLineRun(args)) {
        QCoreApplication app(argc, argv);
        return sbx::RunHeadlessTransfer(programFolder(args, app.applicationDirPath()), args);
    }
    QApplication app(argc, argv);
    LoadQtTurkishTexts(app);
    InstallWindowAdjustments(app);
    QApplication::setApplicationDisplayName(QString::fromUtf8(sbx::kCaption));
    sbx::TDataModul dm(programFolder(args, app.applicationDirPath()));
    auto window = std::make_unique<sbx::ui::TAnaForm>(dm);
    window->show();
    return app.exec();
}
