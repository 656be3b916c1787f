#include "cli/Cli.h"

#include "core/Settings.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

std::vector<CliCommand>& registry() {
    static std::vector<CliCommand> commands;
    return commands;
}

const char* const kWrongLogin = "Girmiş olduğunuz Kullanıcı Adı veya Parola yanlış. Lütfen "
                                "Kullanıcı Adını ve Parolasını giriniz...";

} // namespace

CliRegistration::CliRegistration(CliCommand command) {
    registry().push_back(std::move(command));
}

const std::vector<CliCommand>& CliCommands() {
    return registry();
}

void AddConnectionOptions(QCommandLineParser& parser) {
    parser.addOption({"database", "Veri tabanı (yol veya sunucu:yol).", "PATH"});
    parser.addOption({"user", "Kullanıcı adı.", "NAME"});
    parser.addOption({"password-file",
                      "Parolanın ilk satırında bulunduğu dosya (yoksa DORVANE_PASSWORD).", "FILE"});
}

QString ReadSecretFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CliError{QStringLiteral("Parola dosyası okunamadı: %1").arg(path)};
    QString line = QString::fromUtf8(f.readLine());
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

std::unique_ptr<CliSession> OpenCliSession(const QCommandLineParser& parser, const QString& right) {
    const QString user = parser.value("user");
    if (user.isEmpty())
        throw CliError{QStringLiteral("--user verilmedi.")};
    QString password = parser.isSet("password-file") ? ReadSecretFile(parser.value("password-file"))
                                                     : qEnvironmentVariable("DORVANE_PASSWORD");
    const QString database =
        parser.isSet("database") ? parser.value("database") : Settings().databasePath();

    auto s = std::make_unique<CliSession>();
    try {
        s->dm.connect(database);
    } catch (const db::DbError& e) {
        throw CliError{QStringLiteral("Veri Tabanı Bağlantı Hatası.: %1").arg(e.text)};
    }
    QString storedName;
    if (!CheckLogin(s->dm, user, password, &storedName))
        throw CliError{QString::fromUtf8(kWrongLogin)};
    s->session = std::make_unique<Session>(s->dm);
    s->session->setUser(storedName);
    if (!right.isEmpty() && !s->session->hasRight(right))
        throw CliError{QString::fromUtf8(kRightRefusedMessage)};
    return s;
}

void PrintLine(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
