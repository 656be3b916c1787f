#include "cli/Cli.h"

#include "core/Settings.h"
#include "personnel/PersonFilter.h"

#include <QFile>
#include <QRegularExpression>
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

namespace {

std::unique_ptr<CliSession> connectTo(const QString& database) {
    auto s = std::make_unique<CliSession>();
    try {
        s->dm.connect(database);
    } catch (const db::DbError& e) {
        throw CliError{QStringLiteral("Veri Tabanı Bağlantı Hatası.: %1").arg(e.text)};
    }
    s->session = std::make_unique<Session>(s->dm);
    return s;
}

void checkRight(CliSession& s, const QString& right) {
    if (!right.isEmpty() && !s.session->hasRight(right))
        throw CliError{QString::fromUtf8(kRightRefusedMessage)};
}

} // namespace

QString DatabaseOption(const QCommandLineParser& parser) {
    return parser.isSet("database") ? parser.value("database") : Settings().databasePath();
}

std::unique_ptr<CliSession> OpenCliSession(const QCommandLineParser& parser, const QString& right) {
    const QString user = parser.value("user");
    if (user.isEmpty())
        throw CliError{QStringLiteral("--user verilmedi.")};
    QString password = parser.isSet("password-file") ? ReadSecretFile(parser.value("password-file"))
                                                     : qEnvironmentVariable("DORVANE_PASSWORD");
    auto s = connectTo(DatabaseOption(parser));
    QString storedName;
    if (!CheckLogin(s->dm, user, password, &storedName))
        throw CliError{QString::fromUtf8(kWrongLogin)};
    s->session->setUser(storedName);
    checkRight(*s, right);
    return s;
}

std::unique_ptr<CliSession> OpenRecordedUserSession(const QString& database, const QString& user,
                                                    const QString& right) {
    auto s = connectTo(database);
    const db::Rows rows = s->dm.select("select kad from kullanici where kad = ?", {user});
    if (user.isEmpty() || rows.empty())
        throw CliError{QStringLiteral("Kayıtlı kullanıcı \"%1\" bulunamadı.").arg(user)};
    s->session->setUser(rows.value(0, 0).toString());
    checkRight(*s, right);
    return s;
}

void PrintLine(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QDate DateOption(const QCommandLineParser& parser, const QString& name) {
    const QDate d = QDate::fromString(parser.value(name), "dd.MM.yyyy");
    if (!d.isValid())
        throw CliError{QStringLiteral("--%1 GG.AA.YYYY biçiminde bir tarih olmalı.").arg(name)};
    return d;
}

namespace {
const char* const kCodeListOptions[] = {"group",   "department", "status",
                                        "service", "duty",       "company"};
const char* const kCodeListHelp[] = {"Grup adı.",   "Bölüm adı.", "Durum adı.",
                                     "Servis adı.", "Görev adı.", "Firma adı."};
} // namespace

void AddCodeListOptions(QCommandLineParser& parser) {
    for (int i = 0; i < 6; ++i)
        parser.addOption({kCodeListOptions[i], kCodeListHelp[i], "AD"});
}

std::array<std::optional<int>, 6> CodeListOptions(const QCommandLineParser& parser, TDmod& dm) {
    std::array<QString, 6> names;
    for (int i = 0; i < 6; ++i)
        names[i] = parser.value(kCodeListOptions[i]).trimmed();
    const personnel::CodeChoice codes = personnel::ResolveCodeNames(dm, names);
    for (int i = 0; i < 6; ++i)
        if (!names[i].isEmpty() && !codes[i])
            throw CliError{
                QStringLiteral("Bulunamadı: --%1 %2").arg(kCodeListOptions[i], names[i])};
    return codes;
}

QString CardOption(const QCommandLineParser& parser, const QString& name) {
    const QString card = parser.value(name).trimmed();
    static const QRegularExpression digits("^[0-9]{0,5}$");
    if (!digits.match(card).hasMatch())
        throw CliError{QStringLiteral("--%1 en çok 5 rakamlı bir kart numarası olmalı.").arg(name)};
    return card;
}
