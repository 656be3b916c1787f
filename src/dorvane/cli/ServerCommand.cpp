#include "cli/Cli.h"

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "db/NetworkShare.h"
#include "db/PrivateServer.h"

#include <QCommandLineParser>

namespace {

constexpr int kNotRunning = 3;
constexpr int kNotAnswering = 4;

int printState(const db::PrivateServer& server) {
    const db::PrivateServer::State s = server.state();
    const QString address = server.engineFolder().localAddress();
    if (s.running && !s.answers) {
        PrintLine(QStringLiteral("Veri tabanı sunucusu yanıt vermiyor: %1:%2, süreç %3 "
                                 "(durdurulmuş ya da donmuş). \"dorvane-cli server stop\" ile "
                                 "durdurun; ilk program onu yeniden başlatır.")
                      .arg(address)
                      .arg(s.port)
                      .arg(s.pid));
        return kNotAnswering;
    }
    if (s.running)
        PrintLine(QStringLiteral("Veri tabanı sunucusu çalışıyor: %1:%2, süreç %3.")
                      .arg(address)
                      .arg(s.port)
                      .arg(s.pid));
    else
        PrintLine(QStringLiteral("Veri tabanı sunucusu çalışmıyor (kapı %1:%2).")
                      .arg(address)
                      .arg(s.port));
    return s.running ? 0 : kNotRunning;
}

void printShare() {
    const db::ShareState share = db::SharedState(ProgramFolder());
    if (!share.shared) {
        PrintLine(QStringLiteral("Ağda paylaşılmıyor."));
        return;
    }
    PrintLine(QStringLiteral("Ağda paylaşılıyor: %1, kapı %2, veri tabanı %3.")
                  .arg(share.address.isEmpty() ? QStringLiteral("bütün adresler") : share.address)
                  .arg(share.port)
                  .arg(share.database));
}

int share(const QCommandLineParser& parser) {
    bool ok = true;
    const int port = parser.isSet("port") ? parser.value("port").toInt(&ok) : 0;
    if (!ok || port < 0 || port > 65535)
        throw CliError{QStringLiteral("--port 1 ile 65535 arasında bir sayı olmalı.")};
    const QString database =
        parser.isSet("database") ? parser.value("database") : Settings().databasePath();
    const QString code =
        db::ShareDatabase(ProgramFolder(), database, parser.value("address"), port);
    printShare();
    PrintLine(QStringLiteral("Diğer masalarda \"dorvane-cli connect\" ya da ilk açılıştaki "
                             "\"Ağdaki sunucuya bağlan\" ile girilecek bağlantı kodu (yalnız "
                             "şimdi gösterilir; yeniden paylaşmak yeni bir kod verir):"));
    PrintLine(code);
    return 0;
}

// The private database server of this installation: the programs start it on demand; these
// let a user see it, start it ahead and stop it.
int runServer(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Bu kurulumun yerel veri tabanı sunucusu.\n"
        "  status   çalışıyor mu (çalışmıyorsa çıkış kodu 3, yanıt vermiyorsa 4), ağda "
        "paylaşılıyor mu\n"
        "  start    çalışmıyorsa başlatır ve yanıt verene kadar bekler\n"
        "  stop     durdurur (önce suite programlarını kapatın)\n"
        "  share    veri tabanını ağdaki diğer masalarla paylaşır (sunucu yeniden başlar) ve "
        "bağlantı kodunu son satırda bir kez gösterir\n"
        "  unshare  paylaşımı kapatır; verilmiş kodlar geçersiz olur");
    parser.addHelpOption();
    parser.addPositionalArgument("işlem", "status, start, stop, share veya unshare",
                                 "status|start|stop|share|unshare");
    parser.addOption(
        {"address", "share: sunucunun dinleyeceği adres (yoksa bütün adresler).", "ADDR"});
    parser.addOption({"port", "share: sunucunun kapısı (yoksa kurulumun kapısı).", "N"});
    parser.addOption(
        {"database", "share: paylaşılacak veri tabanı (yoksa [Database] Path).", "PATH"});
    parser.process(arguments);
    const QStringList action = parser.positionalArguments();
    const QStringList actions{"status", "start", "stop", "share", "unshare"};
    if (action.size() != 1 || !actions.contains(action[0]))
        throw CliError{QStringLiteral("İşlem status, start, stop, share veya unshare olmalı.")};
    if (action[0] == "share")
        return share(parser);
    if (action[0] == "unshare") {
        PrintLine(db::UnshareDatabase(ProgramFolder())
                      ? QStringLiteral("Ağdaki paylaşım kapatıldı; verilmiş bağlantı kodları "
                                       "artık geçersiz.")
                      : QStringLiteral("Veri tabanı ağda paylaşılmıyordu."));
        return 0;
    }
    db::PrivateServer server(ProgramFolder());
    if (action[0] == "start") {
        server.ensureRunning();
    } else if (action[0] == "stop") {
        PrintLine(server.stop() ? QStringLiteral("Veri tabanı sunucusu durduruldu.")
                                : QStringLiteral("Veri tabanı sunucusu zaten çalışmıyordu."));
        return 0;
    }
    const int state = printState(server);
    printShare();
    return state;
}

const CliRegistration registration{
    {"server", "Yerel veri tabanı sunucusu: status, start, stop, share, unshare.", runServer}};

} // namespace
