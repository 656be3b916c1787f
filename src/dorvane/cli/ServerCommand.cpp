#include "cli/Cli.h"

#include "core/AppPaths.h"
#include "db/PrivateServer.h"

#include <QCommandLineParser>

namespace {

constexpr int kNotRunning = 3;
constexpr int kNotAnswering = 4;

int printState(const db::PrivateServer& server) {
    const db::PrivateServer::State s = server.state();
    if (s.running && !s.answers) {
        PrintLine(QStringLiteral("Veri tabanı sunucusu yanıt vermiyor: 127.0.0.1:%1, süreç %2 "
                                 "(durdurulmuş ya da donmuş). \"dorvane-cli server stop\" ile "
                                 "durdurun; ilk program onu yeniden başlatır.")
                      .arg(s.port)
                      .arg(s.pid));
        return kNotAnswering;
    }
    if (s.running)
        PrintLine(QStringLiteral("Veri tabanı sunucusu çalışıyor: 127.0.0.1:%1, süreç %2.")
                      .arg(s.port)
                      .arg(s.pid));
    else
        PrintLine(
            QStringLiteral("Veri tabanı sunucusu çalışmıyor (kapı 127.0.0.1:%1).").arg(s.port));
    return s.running ? 0 : kNotRunning;
}

// The private database server of this installation: the programs start it on demand; these
// let a user see it, start it ahead and stop it.
int runServer(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Bu kurulumun yerel veri tabanı sunucusu.\n"
        "  status  çalışıyor mu (çalışmıyorsa çıkış kodu 3, yanıt vermiyorsa 4)\n"
        "  start   çalışmıyorsa başlatır ve yanıt verene kadar bekler\n"
        "  stop    durdurur (önce suite programlarını kapatın)");
    parser.addHelpOption();
    parser.addPositionalArgument("işlem", "status, start veya stop", "status|start|stop");
    parser.process(arguments);
    const QStringList action = parser.positionalArguments();
    if (action.size() != 1 || !QStringList{"status", "start", "stop"}.contains(action[0]))
        throw CliError{QStringLiteral("İşlem status, start veya stop olmalı.")};
    db::PrivateServer server(ProgramFolder());
    if (action[0] == "start") {
        server.ensureRunning();
    } else if (action[0] == "stop") {
        PrintLine(server.stop() ? QStringLiteral("Veri tabanı sunucusu durduruldu.")
                                : QStringLiteral("Veri tabanı sunucusu zaten çalışmıyordu."));
        return 0;
    }
    return printState(server);
}

const CliRegistration registration{
    {"server", "Yerel veri tabanı sunucusu: status, start, stop.", runServer}};

} // namespace
