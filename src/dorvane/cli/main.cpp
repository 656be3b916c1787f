#include "cli/Cli.h"

#include "common/CommandLineInfo.h"
#include "core/AppPaths.h"
#include "db/FirebirdEnvironment.h"
#include "db/TDmod.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

void printUsage() {
    QString text = "Kullanım: dorvane-cli KOMUT [seçenekler]\n\nKomutlar:\n";
    for (const CliCommand& c : CliCommands())
        text += QStringLiteral("  %1  %2\n").arg(c.name, -12).arg(c.summary);
    text += "\nHer komutun seçenekleri için: dorvane-cli KOMUT --help"
            "\nSürüm: dorvane-cli --version";
    PrintLine(text);
}

void printError(const QString& message) {
    std::fputs(("dorvane-cli: " + message + "\n").toUtf8().constData(), stderr);
}

// Reports lay out and paint text, which needs the Gui application; without a display it
// runs on the offscreen platform.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    const auto app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName("dorvane-cli");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && args[1] == "--version") {
        PrintLine("dorvane-cli " + cli_info::SuiteVersion());
        return 0;
    }
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
        printUsage();
        return args.size() < 2 ? 2 : 0;
    }
    try {
        db::PrepareFirebirdEnvironment(ProgramFolder());
    } catch (const db::DbError& e) {
        printError(e.text);
        return 1;
    }
    for (const CliCommand& c : CliCommands()) {
        if (c.name != args[1])
            continue;
        try {
            return c.run(args.mid(1));
        } catch (const CliError& e) {
            printError(e.message);
        } catch (const db::DbError& e) {
            printError(e.text);
        } catch (const std::exception& e) {
            printError(QString::fromUtf8(e.what()));
        }
        return 1;
    }
    printError(QStringLiteral("Bilinmeyen komut: %1").arg(args[1]));
    printUsage();
    return 2;
}
