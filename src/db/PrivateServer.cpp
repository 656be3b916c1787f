#include "db/PrivateServer.h"

#include "db/ConnectionWatch.h"
#include "db/FirebirdCall.h"
#include "db/NetworkShare.h"
#include "db/TDmod.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Firebird;

namespace db {

namespace {

const char* const kServerBinary = "/usr/sbin/firebird";
const char* const kSystemRoots[] = {"/usr/lib/x86_64-linux-gnu/firebird/3.0",
                                    "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                                    "/usr/lib/firebird/3.0"};
constexpr int kFirstPort = 20000;
constexpr int kPortRange = 10000;
constexpr int kAnswerSeconds = 30;

QString systemRoot() {
    for (const char* root : kSystemRoots)
        if (QFileInfo::exists(QString::fromLatin1(root) + "/plugins"))
            return QString::fromLatin1(root);
    throw DbError(QStringLiteral("Firebird motoru bulunamadı (firebird3.0-server-core paketi "
                                 "kurulu değil)."));
}

// A sharing server listens on the share's address, opens only the databases named in
// databases.conf, requires wire encryption and sends idle clients a packet now and then, so
// that it notices a client whose link is gone and rolls its work back.
QByteArray configText(const EngineFolder& f) {
    QString text = QStringLiteral("# Written by Dorvane: the private database server of this "
                                  "installation and its embedded engine.\n"
                                  "ServerMode = Super\n"
                                  "RemoteBindAddress = %1\n"
                                  "RemoteServicePort = %2\n"
                                  "SecurityDatabase = $(root)/security3.fdb\n"
                                  "AuthServer = Srp\n"
                                  "UserManager = Srp\n"
                                  "DefaultDbCachePages = 2048\n")
                       .arg(f.shared ? f.sharedAddress : QStringLiteral("127.0.0.1"))
                       .arg(f.port);
    if (f.shared)
        text += QStringLiteral("WireCrypt = Required\n"
                               "DatabaseAccess = None\n"
                               "DummyPacketInterval = 10\n");
    return text.toUtf8();
}

// The server's own security database is never opened through the network.
QByteArray databasesText(const EngineFolder& f) {
    QString text = QStringLiteral("# Written by Dorvane.\n"
                                  "security.db = $(root)/security3.fdb\n"
                                  "{\n"
                                  "    RemoteAccess = false\n"
                                  "}\n");
    if (f.shared)
        text += QStringLiteral("%1 = %2\n")
                    .arg(QString::fromLatin1(kSharedDatabaseName), f.sharedDatabase);
    return text.toUtf8();
}

int portOfConfig(const QByteArray& text) {
    static const QRegularExpression re("^RemoteServicePort = (\\d+)$",
                                       QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// ---------------------------------------------------------------- safety checks

[[noreturn]] void refuse(const QString& path, const QString& reason) {
    throw DbError(QStringLiteral("Veri tabanı motorunun klasörü güvenli değil ve kullanılmadı: "
                                 "%1 (%2). Bu klasörü silin ya da yalnız bu kullanıcının "
                                 "yazabileceği biçimde düzeltin; program eksik klasörü yeniden "
                                 "oluşturur.")
                      .arg(path, reason));
}

struct stat linkStatus(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        refuse(path, QStringLiteral("okunamadı"));
    return st;
}

void checkOwnedPrivately(const QString& path, const struct stat& st, bool secret) {
    if (st.st_uid != ::geteuid())
        refuse(path, QStringLiteral("sahibi başka bir kullanıcı"));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        refuse(path, QStringLiteral("başka kullanıcılar yazabiliyor"));
    if (secret && (st.st_mode & (S_IRWXG | S_IRWXO)))
        refuse(path, QStringLiteral("başka kullanıcılar okuyabiliyor"));
}

void checkDirectory(const QString& path, bool secret) {
    const struct stat st = linkStatus(path);
    if (S_ISLNK(st.st_mode))
        refuse(path, QStringLiteral("sembolik bağ"));
    if (!S_ISDIR(st.st_mode))
        refuse(path, QStringLiteral("klasör değil"));
    checkOwnedPrivately(path, st, secret);
}

void checkFile(const QString& path, bool secret) {
    const struct stat st = linkStatus(path);
    if (S_ISLNK(st.st_mode))
        refuse(path, QStringLiteral("sembolik bağ"));
    if (!S_ISREG(st.st_mode))
        refuse(path, QStringLiteral("dosya değil"));
    checkOwnedPrivately(path, st, secret);
}

void checkLink(const QString& path, const QString& target) {
    const struct stat st = linkStatus(path);
    if (!S_ISLNK(st.st_mode) || QFile::symLinkTarget(path) != target)
        refuse(path, QStringLiteral("beklenen sistem bağı değil"));
    if (st.st_uid != ::geteuid())
        refuse(path, QStringLiteral("sahibi başka bir kullanıcı"));
}

// The folder that holds the engine folder: anybody who may rename entries in it could swap
// the engine folder between the check and its use.
void checkParent(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        refuse(path, QStringLiteral("klasör değil"));
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        refuse(path, QStringLiteral("sahibi başka bir kullanıcı"));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        refuse(path, QStringLiteral("başka kullanıcılar yazabiliyor"));
}

void checkEngineFolder(const EngineFolder& f, const QString& system) {
    checkDirectory(f.folder, true);
    checkDirectory(f.root(), true);
    checkDirectory(f.root() + "/intl", true);
    checkDirectory(f.lockFolder(), true);
    checkFile(f.configFile(), false);
    if (QFileInfo::exists(f.databasesFile()))
        checkFile(f.databasesFile(), false);
    if (QFileInfo::exists(f.shareFile()))
        checkFile(f.shareFile(), true);
    checkFile(f.root() + "/plugins.conf", false);
    checkFile(f.root() + "/intl/libfbintl.so", false);
    checkFile(f.root() + "/intl/fbintl.conf", false);
    checkFile(f.passwordFile(), true);
    if (QFileInfo::exists(f.securityDatabase()))
        checkFile(f.securityDatabase(), true);
    checkLink(f.root() + "/plugins", system + "/plugins");
    checkLink(f.root() + "/firebird.msg", system + "/firebird.msg");
}

// ---------------------------------------------------------------- building

void writePrivateFile(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        ok = n > 0;
        done += n;
    }
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok)
        throw DbError(QStringLiteral("Veri tabanı motorunun dosyası yazılamadı: %1").arg(path));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Dosya okunamadı: %1").arg(path));
    return f.readAll();
}

void makePrivateDirectory(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        throw DbError(QStringLiteral("Klasör oluşturulamadı: %1").arg(path));
}

} // namespace

QString GeneratedPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString text;
    for (int i = 0; i < 24; ++i)
        text +=
            QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return text;
}

namespace {

bool portIsFree(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return free;
}

// A port derived from the installation, so that it stays the same between runs; the next
// free one when something else holds it at the time the folder is built.
int choosePort(const QString& installation) {
    const QByteArray hash = QCryptographicHash::hash(
        installation.toUtf8() + QByteArray::number(::geteuid()), QCryptographicHash::Sha256);
    const int start = int((quint8(hash[0]) << 8 | quint8(hash[1])) % kPortRange);
    for (int i = 0; i < 200; ++i) {
        const int port = kFirstPort + (start + i) % kPortRange;
        if (portIsFree(port))
            return port;
    }
    throw DbError(QStringLiteral("Yerel veri tabanı sunucusu için boş bir kapı bulunamadı."));
}

void buildEngineFolder(const QString& parent, const QString& target, const QString& system,
                       const QString& installation) {
    QByteArray pattern = QFile::encodeName(target + ".XXXXXX");
    if (!::mkdtemp(pattern.data()))
        throw DbError(QStringLiteral("Klasör oluşturulamadı: %1").arg(parent));
    EngineFolder staging;
    staging.folder = QFile::decodeName(pattern);
    try {
        makePrivateDirectory(staging.root());
        makePrivateDirectory(staging.root() + "/intl");
        makePrivateDirectory(staging.lockFolder());
        // The engine refuses a symlinked character-set library, so the intl files are copied.
        for (const char* name : {"intl/libfbintl.so", "intl/fbintl.conf", "plugins.conf"})
            writePrivateFile(staging.root() + "/" + name, readAll(system + "/" + name));
        for (const char* name : {"plugins", "firebird.msg"})
            if (!QFile::link(system + "/" + name, staging.root() + "/" + name))
                throw DbError(QStringLiteral("Bağ oluşturulamadı: %1").arg(name));
        staging.port = choosePort(installation);
        writePrivateFile(staging.configFile(), configText(staging));
        writePrivateFile(staging.passwordFile(), GeneratedPassword().toLatin1() + "\n");
    } catch (...) {
        QDir(staging.folder).removeRecursively();
        throw;
    }
    // Built aside and renamed, so that two programs starting at once never see half a folder.
    if (::rename(pattern.constData(), QFile::encodeName(target).constData()) != 0)
        QDir(staging.folder).removeRecursively();
}

// ---------------------------------------------------------------- processes

class FileLock {
public:
    explicit FileLock(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                    0600)) {
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            throw DbError(QStringLiteral("Kilit dosyası açılamadı: %1").arg(path));
    }
    ~FileLock() {
        if (fd >= 0)
            ::close(fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd;
};

bool alive(qint64 pid) {
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    // A server that died while its starter still runs may wait as a zombie.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

bool startedFromRoot(qint64 pid, const QString& root) {
    if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != kServerBinary)
        return false;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return false;
    return environ.readAll().split('\0').contains("FIREBIRD=" + QFile::encodeName(root));
}

// Inodes of the sockets listening on the port, from the kernel's tables.
QSet<QByteArray> listeningSockets(int port) {
    QSet<QByteArray> inodes;
    const QByteArray portHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine();
        while (!f.atEnd()) {
            const QList<QByteArray> cols = f.readLine().simplified().split(' ');
            if (cols.size() > 9 && cols[3] == "0A" && cols[1].endsWith(":" + portHex))
                inodes.insert(cols[9]);
        }
    }
    return inodes;
}

bool ownsSocket(qint64 pid, const QSet<QByteArray>& inodes) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        const QString name = QFileInfo(target).fileName();
        if (name.startsWith("socket:[") && inodes.contains(name.mid(8).chopped(1).toLatin1()))
            return true;
    }
    return false;
}

// A server that was just killed may still be listening for a moment while it goes away.
bool noListenerWithin(int port, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!listeningSockets(port).isEmpty()) {
        if (timer.elapsed() >= milliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString portTakenMessage(int port, const QString& configFile) {
    return QStringLiteral("Yerel veri tabanı sunucusu başlatılamadı: 127.0.0.1:%1 kapısını "
                          "başka bir program kullanıyor. O programı kapatın ya da %2 "
                          "dosyasındaki RemoteServicePort değerini boş bir kapıyla değiştirin.")
        .arg(port)
        .arg(configFile);
}

std::vector<std::string> serverEnvironment(const EngineFolder& f) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("FIREBIRD", 0) != 0 && entry.rfind("ISC_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("FIREBIRD=" + QFile::encodeName(f.root()).toStdString());
    env.push_back("FIREBIRD_LOCK=" + QFile::encodeName(f.lockFolder()).toStdString());
    return env;
}

// Starts the server in a session of its own through a double fork, so that it outlives this
// program and is never its child; returns its pid.
qint64 spawnDetached(const EngineFolder& f) {
    const std::vector<std::string> envText = serverEnvironment(f);
    std::vector<char*> envp;
    for (const std::string& e : envText)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const QByteArray root = QFile::encodeName(f.root());
    char* const argv[] = {const_cast<char*>(kServerBinary), nullptr};
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const pid_t server = ::fork();
        if (server == 0) {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (int s = 1; s < 32; ++s)
                ::signal(s, SIG_DFL);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close_range(3, ~0u, 0);
            if (::chdir(root.constData()) == 0)
                ::execve(kServerBinary, argv, envp.data());
            ::_exit(127);
        }
        const pid_t sent = server;
        (void)!::write(pipeFds[1], &sent, sizeof sent);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    pid_t server = -1;
    if (child > 0) {
        if (::read(pipeFds[0], &server, sizeof server) != sizeof server)
            server = -1;
        ::waitpid(child, nullptr, 0);
    }
    ::close(pipeFds[0]);
    return server;
}

// The share file: "address=", "port=" and "database=" lines, written by WriteShare only.
void readShare(EngineFolder& f) {
    if (!QFileInfo::exists(f.shareFile()))
        return;
    QMap<QString, QString> values;
    for (const QString& line : QString::fromUtf8(readAll(f.shareFile())).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values[line.left(eq)] = line.mid(eq + 1);
    }
    const QString address = values.value("address");
    const int port = values.value("port").toInt();
    if (!IsListenAddress(address) || port <= 0 || port > 65535 ||
        !QFileInfo(values.value("database")).isAbsolute() ||
        values.value("database").contains('\n'))
        refuse(f.shareFile(), QStringLiteral("biçimi bozuk"));
    f.shared = true;
    f.sharedAddress = address;
    f.sharedDatabase = values.value("database");
    f.port = port;
}

} // namespace

bool IsListenAddress(const QString& address) {
    if (address.isEmpty())
        return true;
    in_addr v4{};
    in6_addr v6{};
    const QByteArray text = address.toLatin1();
    return address.size() < 64 && (::inet_pton(AF_INET, text.constData(), &v4) == 1 ||
                                   ::inet_pton(AF_INET6, text.constData(), &v6) == 1);
}

QString EngineFolder::localAddress() const {
    if (!shared || sharedAddress.isEmpty() || sharedAddress == "0.0.0.0")
        return QStringLiteral("127.0.0.1");
    return sharedAddress.contains(':') ? '[' + sharedAddress + ']' : sharedAddress;
}

void WriteShare(const QString& installationFolder, const EngineFolder& share) {
    EngineFolder f = PrepareEngineFolder(installationFolder);
    if (!share.shared) {
        QFile::remove(f.shareFile());
    } else {
        const QString text = QStringLiteral("address=%1\nport=%2\ndatabase=%3\n")
                                 .arg(share.sharedAddress)
                                 .arg(share.port)
                                 .arg(share.sharedDatabase);
        writePrivateFile(f.shareFile() + ".new", text.toUtf8());
        if (::rename(QFile::encodeName(f.shareFile() + ".new").constData(),
                     QFile::encodeName(f.shareFile()).constData()) != 0)
            throw DbError(QStringLiteral("Paylaşım ayarı yazılamadı: %1").arg(f.shareFile()));
        // The port of a share stays the installation's port after it.
        f.port = share.port;
        f.shared = false;
        writePrivateFile(f.configFile(), configText(f));
    }
    PrepareEngineFolder(installationFolder);
}

// ---------------------------------------------------------------- engine folder

EngineFolder PrepareEngineFolder(const QString& installationFolder) {
    const QString installation = QFileInfo(installationFolder).absoluteFilePath();
    const QString system = systemRoot();
    const QString parent = installation + "/Temp";
    if (!QFileInfo::exists(parent))
        QDir().mkpath(parent);
    checkParent(parent);
    EngineFolder f;
    f.folder = parent + QStringLiteral("/firebird-%1").arg(::geteuid());
    struct stat st {};
    if (::lstat(QFile::encodeName(f.folder).constData(), &st) != 0)
        buildEngineFolder(parent, f.folder, system, installation);
    checkEngineFolder(f, system);
    f.port = portOfConfig(readAll(f.configFile()));
    if (f.port <= 0 || f.port > 65535)
        refuse(f.configFile(), QStringLiteral("RemoteServicePort geçersiz"));
    readShare(f);
    if (readAll(f.configFile()) != configText(f))
        writePrivateFile(f.configFile(), configText(f));
    if (!QFileInfo::exists(f.databasesFile()) || readAll(f.databasesFile()) != databasesText(f))
        writePrivateFile(f.databasesFile(), databasesText(f));
    return f;
}

// ---------------------------------------------------------------- server

PrivateServer::PrivateServer(const QString& installationFolder)
    : folder(PrepareEngineFolder(installationFolder)) {}

QString PrivateServer::password() const {
    static const QRegularExpression plain("^[A-Za-z0-9]{16,64}$");
    const QString text = QString::fromLatin1(readAll(folder.passwordFile())).trimmed();
    if (!plain.match(text).hasMatch())
        refuse(folder.passwordFile(), QStringLiteral("parola biçimi bozuk"));
    return text;
}

QString PrivateServer::databaseName(const QString& databaseFile) const {
    const QString path = QFileInfo(databaseFile).absoluteFilePath();
    if (folder.shared &&
        QFileInfo(path).canonicalFilePath() == QFileInfo(folder.sharedDatabase).canonicalFilePath())
        return QString::fromLatin1(kSharedDatabaseName);
    return path;
}

QString PrivateServer::attachAddress(const QString& databaseFile) const {
    return QStringLiteral("inet://%1:%2/%3")
        .arg(folder.localAddress())
        .arg(folder.port)
        .arg(databaseName(databaseFile));
}

QString PrivateServer::serviceAddress() const {
    return QStringLiteral("inet://%1:%2/service_mgr").arg(folder.localAddress()).arg(folder.port);
}

qint64 PrivateServer::serverPid() const {
    QFile f(folder.pidFile());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pid = f.readAll().trimmed().toLongLong();
    return alive(pid) && startedFromRoot(pid, folder.root()) ? pid : 0;
}

bool PrivateServer::answering(qint64 pid) const {
    return ownsSocket(pid, listeningSockets(folder.port));
}

PrivateServer::State PrivateServer::state() const {
    State s;
    s.port = folder.port;
    s.pid = serverPid();
    s.running = s.pid && answering(s.pid);
    const QString host = folder.localAddress().remove('[').remove(']');
    s.answers = s.running && ServerAnswers({host.toLatin1(), s.port}, kProbeSeconds * 1000);
    return s;
}

// The server authenticates against a security database of its own, made here once with the
// generated SYSDBA password through the embedded engine.
void PrivateServer::prepareSecurityDatabase() const {
    if (QFileInfo::exists(folder.securityDatabase()))
        return;
    const QString made = folder.securityDatabase() + ".new";
    QFile::remove(made);
    const QByteArray path = QFile::encodeName(made);
    const QByteArray config = "SecurityDatabase = " + path;
    // DDL takes no parameters; the password is the program's own, letters and digits only.
    const QByteArray sql =
        "create or alter user SYSDBA password '" + password().toLatin1() + "' using plugin Srp";
    guarded([&](ThrowStatusWrapper* st) {
        IXpbBuilder* dpb =
            master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(st, isc_dpb_config, config.constData());
        IProvider* provider = master()->getDispatcher();
        IAttachment* att = provider->createDatabase(st, path.constData(), dpb->getBufferLength(st),
                                                    dpb->getBuffer(st));
        dpb->dispose();
        ITransaction* tra = att->startTransaction(st, 0, nullptr);
        att->execute(st, tra, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
        tra->commit(st);
        att->detach(st);
        provider->release();
    });
    ::chmod(path.constData(), 0600);
    if (::rename(path.constData(), QFile::encodeName(folder.securityDatabase()).constData()) != 0)
        throw DbError(QStringLiteral("Sunucunun güvenlik veri tabanı yazılamadı: %1")
                          .arg(folder.securityDatabase()));
}

qint64 PrivateServer::launch() const {
    if (!QFileInfo(QString::fromLatin1(kServerBinary)).isExecutable())
        throw DbError(QStringLiteral("Veri tabanı sunucusu %1 bulunamadı (firebird3.0-server "
                                     "paketi kurulu değil).")
                          .arg(QString::fromLatin1(kServerBinary)));
    const qint64 pid = spawnDetached(folder);
    if (pid <= 0)
        throw DbError(QStringLiteral("Yerel veri tabanı sunucusu başlatılamadı."));
    writePrivateFile(folder.pidFile(), QByteArray::number(pid) + "\n");
    return pid;
}

void PrivateServer::waitUntilAnswering(qint64 pid) const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kAnswerSeconds * 1000) {
        const QSet<QByteArray> sockets = listeningSockets(folder.port);
        if (ownsSocket(pid, sockets))
            return;
        if (!alive(pid))
            throw DbError(QStringLiteral("Yerel veri tabanı sunucusu başladıktan hemen sonra "
                                         "kapandı (kök klasör: %1).")
                              .arg(folder.root()));
        if (!sockets.isEmpty()) {
            ::kill(pid_t(pid), SIGKILL);
            throw DbError(portTakenMessage(folder.port, folder.configFile()));
        }
        QThread::msleep(50);
    }
    throw DbError(QStringLiteral("Yerel veri tabanı sunucusu %1 saniyedir yanıt vermiyor "
                                 "(süreç %2). \"dorvane-cli server stop\" ile durdurup yeniden "
                                 "deneyin.")
                      .arg(kAnswerSeconds)
                      .arg(pid));
}

void PrivateServer::ensureRunning() {
    FileLock lock(folder.startLockFile());
    qint64 pid = serverPid();
    if (pid && answering(pid))
        return;
    if (!pid) {
        if (!noListenerWithin(folder.port, 3000))
            throw DbError(portTakenMessage(folder.port, folder.configFile()));
        prepareSecurityDatabase();
        pid = launch();
    }
    waitUntilAnswering(pid);
}

bool PrivateServer::stop() {
    FileLock lock(folder.startLockFile());
    const qint64 pid = serverPid();
    if (pid) {
        ::kill(pid_t(pid), SIGTERM);
        QElapsedTimer timer;
        timer.start();
        while (alive(pid) && timer.elapsed() < 20000)
            QThread::msleep(50);
        if (alive(pid)) {
            ::kill(pid_t(pid), SIGKILL);
            while (alive(pid) && timer.elapsed() < 30000)
                QThread::msleep(50);
        }
    }
    QFile::remove(folder.pidFile());
    return pid != 0;
}

} // namespace db
