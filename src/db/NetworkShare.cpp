#include "db/NetworkShare.h"

#include "db/PrivateServer.h"
#include "db/TDmod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

const char* const kCodePrefix = "DV1-";
constexpr auto kCodeEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

bool isPlainPassword(const QString& text) {
    static const QRegularExpression plain("^[A-Za-z0-9]{16,64}$");
    return plain.match(text).hasMatch();
}

bool isHostName(const QString& text) {
    static const QRegularExpression name("^[A-Za-z0-9]([A-Za-z0-9.-]{0,252})$");
    return name.match(text).hasMatch();
}

[[noreturn]] void fail(const QString& message) {
    throw DbError(message);
}

// The first address of this machine other desks can reach when the server listens on every one.
QString machineAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return QString();
    QString found;
    for (const ifaddrs* a = list; a && found.isEmpty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK) ||
            !(a->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            found = QString::fromLatin1(text);
    }
    ::freeifaddrs(list);
    return found;
}

// Connected as SYSDBA to the installation's own server.
void openAsAdministrator(TDmod& dm, const PrivateServer& server, const QString& database) {
    dm.connectAs(server.attachAddress(database), QStringLiteral("SYSDBA"), server.password());
}

// The suite's user may read and write every table of the database, draw numbers from its
// sequences, run its procedures and add the payroll fields' columns; nothing else, and no
// other database of the server.
void grantSuiteRights(TDmod& dm) {
    const QString user = QString::fromLatin1(kSuiteUser);
    Transaction tr = dm.begin();
    struct Kind {
        const char* list;
        const char* grant;
    };
    const Kind kinds[] = {
        {"select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0",
         "grant select, insert, update, delete on %1 to user %2"},
        {"select trim(rdb$generator_name) from rdb$generators "
         "where coalesce(rdb$system_flag, 0) = 0",
         "grant usage on sequence %1 to user %2"},
        {"select trim(rdb$procedure_name) from rdb$procedures "
         "where coalesce(rdb$system_flag, 0) = 0",
         "grant execute on procedure %1 to user %2"},
    };
    for (const Kind& kind : kinds) {
        const Rows rows = tr.select(QString::fromLatin1(kind.list));
        for (int i = 0; i < rows.size(); ++i) {
            const QString name = rows.value(i, 0).toString();
            if (!isPlainIdentifier(name))
                fail(QStringLiteral("Veri tabanında beklenmeyen bir ad var: %1").arg(name));
            tr.execDdl(QString::fromLatin1(kind.grant).arg(name, user));
        }
    }
    tr.execDdl(QStringLiteral("grant alter any table to user %1").arg(user));
    tr.commit();
}

void createSuiteUser(const PrivateServer& server, const QString& database,
                     const QString& password) {
    TDmod dm;
    openAsAdministrator(dm, server, database);
    Transaction tr = dm.begin();
    // DDL takes no parameters; the password is the program's own, letters and digits only.
    tr.execDdl(QStringLiteral("create or alter user %1 password '%2' using plugin Srp")
                   .arg(QString::fromLatin1(kSuiteUser), password));
    tr.commit();
    grantSuiteRights(dm);
}

void dropSuiteUser(const PrivateServer& server, const QString& database) {
    TDmod dm;
    openAsAdministrator(dm, server, database);
    Transaction tr = dm.begin();
    if (!tr.scalar("select 1 from sec$users where sec$user_name = ?",
                   {QString::fromLatin1(kSuiteUser)})
             .isNull())
        tr.execDdl(
            QStringLiteral("drop user %1 using plugin Srp").arg(QString::fromLatin1(kSuiteUser)));
    tr.commit();
}

void writeOwnerOnly(const QString& path, const QByteArray& bytes) {
    const QString made = path + ".new";
    QFile::remove(made);
    const int fd = ::open(QFile::encodeName(made).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()))
        fail(QStringLiteral("Bağlantı bilgileri yazılamadı: %1").arg(path));
}

QMap<QString, QString> keptAccount(const QString& path) {
    QMap<QString, QString> values;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return values;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077))
        fail(QStringLiteral("Bağlantı bilgilerinin dosyası güvenli değil ve kullanılmadı: %1 "
                            "(yalnız bu kullanıcının okuyabileceği bir dosya olmalı). Dosyayı "
                            "silip \"dorvane-cli connect\" ile yeniden bağlanın.")
                 .arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values[line.left(eq)] = line.mid(eq + 1);
    }
    return values;
}

} // namespace

QString EncodeConnectionCode(const ConnectionCode& code) {
    const QByteArray inside =
        QStringLiteral("%1\n%2\n%3").arg(code.address).arg(code.port).arg(code.password).toUtf8();
    return QString::fromLatin1(kCodePrefix) + QString::fromLatin1(inside.toBase64(kCodeEncoding));
}

std::optional<ConnectionCode> DecodeConnectionCode(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String(kCodePrefix)) || trimmed.size() > 400)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(trimmed.mid(int(qstrlen(kCodePrefix))).toLatin1(),
                                       kCodeEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(*decoded).split('\n');
    if (parts.size() != 3)
        return std::nullopt;
    ConnectionCode code{parts[0], parts[1].toInt(), parts[2]};
    if (!(IsListenAddress(code.address) || isHostName(code.address)) || code.address.isEmpty() ||
        code.port <= 0 || code.port > 65535 || !isPlainPassword(code.password))
        return std::nullopt;
    return code;
}

QString SharedDatabaseOn(const QString& address, int port) {
    const QString host = address.contains(':') ? '[' + address + ']' : address;
    return QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(kSharedDatabaseName);
}

ShareState SharedState(const QString& installation) {
    const EngineFolder f = PrepareEngineFolder(installation);
    return {f.shared, f.sharedAddress, f.port, f.sharedDatabase};
}

QString ShareDatabase(const QString& installation, const QString& database, const QString& address,
                      int port) {
    const QFileInfo file(database);
    if (database.indexOf(':') > 1 || !file.isFile())
        fail(QStringLiteral("Paylaşılacak veri tabanı bu makinede bir dosya olmalı: %1")
                 .arg(database));
    if (!IsListenAddress(address))
        fail(
            QStringLiteral("Geçersiz adres: %1 (bu makinenin bir IP adresi olmalı).").arg(address));
    if (port < 0 || port > 65535)
        fail(QStringLiteral("Geçersiz kapı numarası: %1").arg(port));
    const QString codeAddress =
        address.isEmpty() || address == "0.0.0.0" ? machineAddress() : address;
    if (codeAddress.isEmpty())
        fail(QStringLiteral("Bu makinenin ağ adresi bulunamadı; --address ile verin."));

    PrivateServer before(installation);
    EngineFolder share;
    share.shared = true;
    share.sharedAddress = address;
    share.port = port ? port : before.engineFolder().port;
    share.sharedDatabase = file.canonicalFilePath();
    before.stop();
    WriteShare(installation, share);
    const QString password = GeneratedPassword();
    try {
        PrivateServer server(installation);
        server.ensureRunning();
        createSuiteUser(server, database, password);
    } catch (...) {
        PrivateServer(installation).stop();
        WriteShare(installation, EngineFolder());
        throw;
    }
    return EncodeConnectionCode({codeAddress, share.port, password});
}

bool UnshareDatabase(const QString& installation) {
    PrivateServer server(installation);
    if (!server.engineFolder().shared)
        return false;
    server.ensureRunning();
    dropSuiteUser(server, server.engineFolder().sharedDatabase);
    server.stop();
    WriteShare(installation, EngineFolder());
    return true;
}

QString NetworkAccountFile(const QString& installation) {
    return installation + QStringLiteral("/Data/Sunucu.hesap");
}

QString ConnectWithCode(const QString& installation, const QString& codeText) {
    const std::optional<ConnectionCode> code = DecodeConnectionCode(codeText);
    if (!code)
        fail(QStringLiteral("Bağlantı kodu geçersiz. Kodu sunucudaki \"dorvane-cli server "
                            "share\" çıktısının son satırından eksiksiz kopyalayın."));
    const QString database = SharedDatabaseOn(code->address, code->port);
    TDmod dm;
    dm.connectAs(database, QString::fromLatin1(kSuiteUser), code->password);
    dm.scalar("select count(*) from kullanici");
    dm.disconnect();
    QDir().mkpath(installation + "/Data");
    writeOwnerOnly(NetworkAccountFile(installation),
                   QStringLiteral("database=%1\nuser=%2\npassword=%3\n")
                       .arg(database, QString::fromLatin1(kSuiteUser), code->password)
                       .toUtf8());
    return database;
}

std::optional<DatabaseAccount> StoredNetworkAccount(const QString& database) {
    const QMap<QString, QString> kept = keptAccount(NetworkAccountFile(EngineInstallation()));
    if (kept.value("database") != database || kept.value("user").isEmpty())
        return std::nullopt;
    return DatabaseAccount{kept.value("user"), kept.value("password")};
}

} // namespace db
