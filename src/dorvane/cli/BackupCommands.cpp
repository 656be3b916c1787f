#include "cli/Cli.h"

#include "core/Settings.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

QString databaseOption(const QCommandLineParser& parser) {
    return parser.isSet("database") ? parser.value("database") : Settings().databasePath();
}

// An online backup through the services of the server that holds the database.
int runBackup(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Veri tabanının yedeğini, kullanımdayken, onu tutan sunucunun hizmetleriyle alır. Yedek "
        "dosyası yalnız bu kullanıcı tarafından okunabilir; yarım kalan bir yedek eski dosyayı "
        "bozmaz.");
    parser.addHelpOption();
    parser.addOption({"to", "Yedek dosyası.", "FILE"});
    parser.addOption({"database", "Veri tabanı (yoksa [Database] Path).", "PATH"});
    parser.process(arguments);
    if (!parser.isSet("to"))
        throw CliError{QStringLiteral("--to verilmedi.")};
    const QString file = QFileInfo(parser.value("to")).absoluteFilePath();
    db::BackupDatabase(databaseOption(parser), file);
    PrintLine(QStringLiteral("Yedek alındı: %1").arg(file));
    return 0;
}

int runRestore(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Bir yedeği bu masadaki veri tabanının yerine geri yükler. Yedek önce yanına açılıp "
        "denetlenir; veri tabanı yalnız bu başarılıysa ve onu hiçbir program açık tutmuyorsa "
        "değiştirilir. Eskisi <veri tabanı>.onceki olarak kalır.");
    parser.addHelpOption();
    parser.addOption({"from", "Yedek dosyası.", "FILE"});
    parser.addOption({"database", "Yerine konacak veri tabanı dosyası.", "PATH"});
    parser.process(arguments);
    if (!parser.isSet("from") || !parser.isSet("database"))
        throw CliError{QStringLiteral("--from ve --database verilmeli.")};
    const QString database = QFileInfo(parser.value("database")).absoluteFilePath();
    db::RestoreDatabase(QFileInfo(parser.value("from")).absoluteFilePath(), database);
    PrintLine(QStringLiteral("Yedek geri yüklendi: %1").arg(database));
    return 0;
}

const CliRegistration backup{{"backup", "Veri tabanının yedeğini alır (--to DOSYA).", runBackup}};
const CliRegistration restore{
    {"restore", "Bir yedeği denetleyip veri tabanının yerine koyar.", runRestore}};

} // namespace
