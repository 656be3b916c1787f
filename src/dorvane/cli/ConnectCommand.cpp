#include "cli/Cli.h"

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "db/NetworkShare.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

namespace {

// The code is read from the standard input, so that it never stands in a process list.
QString readCode() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(in.readLine(1024)).trimmed();
}

int runConnect(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Ağdaki bir sunucunun paylaştığı veri tabanına bağlanır. Bağlantı kodunu (sunucudaki "
        "\"dorvane-cli server share\" çıktısının son satırı) standart girişten okur, "
        "bağlantıyı dener, [Database] Path'i yazar ve hesabı program klasöründe yalnız bu "
        "kullanıcının okuyabileceği Data/Sunucu.hesap dosyasında saklar.");
    parser.addHelpOption();
    parser.process(arguments);
    const QString code = readCode();
    if (code.isEmpty())
        throw CliError{QStringLiteral("Bağlantı kodu standart girişten okunamadı.")};
    EnsureProgramFolders();
    const QString database = db::ConnectWithCode(ProgramFolder(), code);
    Settings settings;
    settings.setValue("Database/Path", database);
    settings.setValue("Database/Folder", database);
    // The server gives backups to its own administrator only: they are made on its desk.
    settings.setAutoBackup(false);
    PrintLine(QStringLiteral("Ağdaki sunucuya bağlanıldı: %1").arg(database));
    return 0;
}

const CliRegistration registration{
    {"connect", "Ağdaki sunucunun paylaştığı veri tabanına bağlanır (kod standart girişten).",
     runConnect}};

} // namespace
