#include "cli/Cli.h"

#include "cli/DemoCompany.h"
#include "common/PasswordHash.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "core/Users.h"
#include "db/DatabaseSetup.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

QDate monthOption(const QCommandLineParser& parser) {
    if (!parser.isSet("month")) {
        const QDate previous = QDate::currentDate().addMonths(-1);
        return QDate(previous.year(), previous.month(), 1);
    }
    const QDate d = QDate::fromString("01." + parser.value("month").trimmed(), "dd.MM.yyyy");
    if (!d.isValid())
        throw CliError{QStringLiteral("--month AA.YYYY biçiminde bir ay olmalı (ör. 03.2026).")};
    return d;
}

int personsOption(const QCommandLineParser& parser) {
    bool ok = false;
    const int n = parser.value("persons").toInt(&ok);
    if (!ok || n < 1 || n > 9000)
        throw CliError{QStringLiteral("--persons 1 ile 9000 arasında bir sayı olmalı.")};
    return n;
}

int runDemo(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Örnek bir firma ile yeni bir veri tabanı oluşturur: kod listeleri, çalışma grupları, "
        "puantaj bilgileri, planlar, tatiller, personel, bir aylık terminal kayıtları (gerçek "
        "aktarımla), izinler, ek kazançlar; ardından günlük ve aylık puantajı hesaplar.");
    parser.addHelpOption();
    parser.addOption({"database", "Oluşturulacak veri tabanı dosyası.", "PATH"});
    parser.addOption(
        {"admin-password-file", "ADMIN parolasının ilk satırında bulunduğu dosya.", "FILE"});
    parser.addOption({"persons", "Personel sayısı (varsayılan 50).", "N", "50"});
    parser.addOption({"month", "Kayıtların ayı, AA.YYYY (varsayılan: geçen ay).", "AA.YYYY"});
    parser.process(arguments);

    if (!parser.isSet("database"))
        throw CliError{QStringLiteral("--database verilmedi.")};
    if (!parser.isSet("admin-password-file"))
        throw CliError{QStringLiteral("--admin-password-file verilmedi.")};
    const QString password = ReadSecretFile(parser.value("admin-password-file"));
    if (const UserProblem problem = CheckNewPassword(password, password);
        problem != UserProblem::None)
        throw CliError{MessageFor(problem).text};
    const QString database = parser.value("database");
    if (QFileInfo::exists(database))
        throw CliError{
            QStringLiteral("Veri tabanı zaten var, üzerine yazılmadı: %1").arg(database)};
    const QDate month = monthOption(parser);
    const int persons = personsOption(parser);

    EnsureProgramFolders();
    db::InitializeDatabase(database, HashPassword(password));
    Settings settings;
    if (QFileInfo(database).absoluteFilePath() ==
        QFileInfo(settings.databasePath()).absoluteFilePath())
        settings.markLocalDatabaseIfUnset();
    TDmod dm;
    dm.connect(database);
    QString storedName;
    if (!CheckLogin(dm, "ADMIN", password, &storedName))
        throw CliError{QStringLiteral("ADMIN ile oturum açılamadı.")};
    Session session(dm);
    session.setUser(storedName);

    const demo::DemoSummary summary = demo::BuildDemoCompany(
        session, {month, persons}, [](const QString& step) { PrintLine(step); });
    PrintLine(QStringLiteral("Örnek firma hazır: %1 personel, %2 terminal kaydı aktarıldı, "
                             "%3 günlük puantaj satırı, %4 ücret satırı, %5 - %6. Veri tabanı: %7")
                  .arg(summary.persons)
                  .arg(summary.clockLines)
                  .arg(summary.timesheetRows)
                  .arg(summary.wageRows)
                  .arg(summary.start.toString("dd.MM.yyyy"), summary.end.toString("dd.MM.yyyy"),
                       database));
    PrintLine(QStringLiteral("Örnek terminalin aktarım dosyasında aktarılmayı bekleyen %1 kayıt "
                             "var: %2")
                  .arg(summary.freshLines)
                  .arg(summary.transactionFile));
    return 0;
}

const CliRegistration registration{
    {"demo", "Örnek firma ile yeni veri tabanı (denemek için).", runDemo}};

} // namespace
