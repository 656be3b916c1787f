#include "cli/Cli.h"

#include "common/PasswordHash.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "core/Users.h"
#include "db/DatabaseSetup.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

int runInitDb(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Yeni bir veri tabanı oluşturur: tablolar, il/ilçe bilgileri ve ADMIN kullanıcısı.");
    parser.addHelpOption();
    parser.addOption({"database", "Oluşturulacak veri tabanı dosyası.", "PATH"});
    parser.addOption(
        {"admin-password-file", "ADMIN parolasının ilk satırında bulunduğu dosya.", "FILE"});
    parser.process(arguments);

    if (!parser.isSet("admin-password-file"))
        throw CliError{QStringLiteral("--admin-password-file verilmedi.")};
    const QString password = ReadSecretFile(parser.value("admin-password-file"));
    if (const UserProblem problem = CheckNewPassword(password, password);
        problem != UserProblem::None)
        throw CliError{MessageFor(problem).text};
    Settings settings;
    const QString database =
        parser.isSet("database") ? parser.value("database") : settings.databasePath();
    if (QFileInfo::exists(database))
        throw CliError{
            QStringLiteral("Veri tabanı zaten var, üzerine yazılmadı: %1").arg(database)};
    EnsureProgramFolders();
    db::InitializeDatabase(database, HashPassword(password));
    if (database == settings.databasePath())
        settings.markLocalDatabaseIfUnset();
    PrintLine(QStringLiteral("Veri tabanı oluşturuldu: %1").arg(database));
    return 0;
}

const CliRegistration registration{
    {"init-db", "Yeni veri tabanı oluşturur (tablolar, başlangıç bilgileri, ADMIN).", runInitDb}};

} // namespace
