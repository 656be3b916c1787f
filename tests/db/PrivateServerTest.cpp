#include "db/PrivateServer.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using db::DbError;
using db::PrivateServer;

namespace {

int modeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 07777);
}

QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const DbError& e) {
        return e.text;
    }
    return QString();
}

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// A socket listening on the loopback port, as another program holding it would.
struct Listener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    explicit Listener(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::listen(fd, 4);
    }
    ~Listener() { ::close(fd); }
};

// Processes running the server with the engine root of this installation.
int serversOf(const db::EngineFolder& folder) {
    const QByteArray mark = "FIREBIRD=" + QFile::encodeName(folder.root());
    int n = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile environ("/proc/" + pid + "/environ");
        if (pid.toLongLong() > 0 && environ.open(QIODevice::ReadOnly) &&
            environ.readAll().split('\0').contains(mark))
            ++n;
    }
    return n;
}

// A link to the server on a loopback port of its own that carries the first answers of the
// server and then goes silent, as a link cut or a server frozen in the middle of an exchange:
// from then on nothing passes either way, and later connections (the client's probe) are taken
// by the kernel but never answered.
class StallingLink {
public:
    StallingLink(int serverPort, int answers) : serverPort(serverPort), answers(answers) {
        sockaddr_in a = loopback(0);
        socklen_t len = sizeof a;
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), len), 0);
        EXPECT_EQ(::listen(listener, 8), 0);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        ownPort = ntohs(a.sin_port);
        EXPECT_EQ(::pipe2(wake, O_CLOEXEC), 0);
        carrier = std::thread([this] { carry(); });
    }
    ~StallingLink() {
        ::close(wake[1]);
        carrier.join();
        ::close(wake[0]);
        for (const auto& [client, server] : pairs) {
            ::close(client);
            ::close(server);
        }
        ::close(listener);
    }
    StallingLink(const StallingLink&) = delete;
    StallingLink& operator=(const StallingLink&) = delete;

    int port() const { return ownPort; }
    bool stalled() const { return silent; }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    // Until the link is closed; bounded by the test's own calls, which end within the bound.
    void carry() {
        for (;;) {
            std::vector<pollfd> fds = {{wake[0], POLLIN, 0}};
            if (!silent) {
                fds.push_back({listener, POLLIN, 0});
                for (const auto& [client, server] : pairs)
                    fds.insert(fds.end(), {{client, POLLIN, 0}, {server, POLLIN, 0}});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 || fds[0].revents)
                return;
            if (silent)
                continue;
            if (fds[1].revents)
                take();
            for (size_t i = 2; i < fds.size() && !silent; ++i)
                if (fds[i].revents && !pass(fds[i].fd, i % 2 == 1))
                    return;
        }
    }

    void take() {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = loopback(serverPort);
        if (client >= 0 && server >= 0 &&
            ::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
            pairs.push_back({client, server});
            return;
        }
        ::close(client);
        ::close(server);
    }

    // Passes what arrived on fd to its other end; after the last answer to carry, the link goes
    // silent. False when an end closed (the test then fails on its own checks).
    bool pass(int fd, bool fromServer) {
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        for (const auto& [client, server] : pairs)
            if (fd == (fromServer ? server : client)) {
                const int to = fromServer ? client : server;
                if (::send(to, buffer, size_t(n), MSG_NOSIGNAL) != n)
                    return false;
            }
        if (fromServer && ++answered >= answers)
            silent = true;
        return true;
    }

    int serverPort;
    int answers;
    int answered = 0;
    int ownPort = 0;
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int wake[2] = {-1, -1};
    std::vector<std::pair<int, int>> pairs;
    std::atomic<bool> silent = false;
    std::thread carrier;
};

// Lets a stopped process go on again on every path out of a test.
struct Frozen {
    pid_t pid;
    explicit Frozen(qint64 p) : pid(pid_t(p)) { ::kill(pid, SIGSTOP); }
    ~Frozen() { ::kill(pid, SIGCONT); }
};

} // namespace

TEST(PrivateServerTest, KillingTheServerLosesNoCommittedDataAndTheNextProgramRestartsIt) {
    SharedTestDatabases shared;
    TestDatabase t;
    t.dm().exec("insert into bolum (kod, ad) values (1, 'Kaydedilmiş Şube')");
    const PrivateServer server(t.folder());
    const qint64 first = server.state().pid;
    ASSERT_GT(first, 0);
    ASSERT_EQ(::kill(pid_t(first), SIGKILL), 0);
    QElapsedTimer timer;
    timer.start();
    while (server.state().pid != 0 && timer.elapsed() < 10000)
        usleep(20000);
    EXPECT_FALSE(server.state().running);

    TDmod next; // the pid file still names the dead server
    next.connect(t.path());
    EXPECT_EQ(next.scalar("select ad from bolum where kod = 1").toString(), "Kaydedilmiş Şube");
    const PrivateServer::State again = server.state();
    EXPECT_TRUE(again.running);
    EXPECT_NE(again.pid, first);
}

// Two programs that find the installation's server stopped start it at the same moment: one
// server runs afterwards, and both programs connect and write.
TEST(PrivateServerTest, TwoProgramsStartingTheStoppedServerAtOnceShareOne) {
    SharedTestDatabases shared;
    TestDatabase t;
    t.dm().disconnect();
    PrivateServer server(t.folder());
    ASSERT_TRUE(server.stop());
    ASSERT_EQ(serversOf(server.engineFolder()), 0);

    QProcess programs[2];
    for (int i = 0; i < 2; ++i) {
        programs[i].start(SHARED_OPEN_HELPER,
                          {t.folder(), t.path(), "--together", QString::number(11 + i)});
        ASSERT_TRUE(programs[i].waitForStarted());
    }
    for (QProcess& p : programs) // released together
        p.write("\n");
    for (QProcess& p : programs) {
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(90000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(server.state().running);
    EXPECT_EQ(serversOf(server.engineFolder()), 1);
    t.dm().connect(t.path());
    EXPECT_EQ(t.dm().scalar("select count(*) from bolum where kod in (11, 12)").toInt(), 2);
}

TEST(PrivateServerTest, EachInstallationHasItsOwnServerPortPasswordAndLockFolder) {
    QTemporaryDir a, b;
    const QString first = a.path() + "/Dorvane", second = b.path() + "/İkinci Kurulum";
    QDir().mkpath(first);
    QDir().mkpath(second);
    PrivateServerScope stopFirst(first), stopSecond(second);
    PrivateServer one(first), two(second);
    one.ensureRunning();
    two.ensureRunning();
    const PrivateServer::State s1 = one.state(), s2 = two.state();
    EXPECT_TRUE(s1.running && s2.running);
    EXPECT_NE(s1.pid, s2.pid);
    EXPECT_NE(s1.port, s2.port);
    EXPECT_NE(one.password(), two.password());
    EXPECT_NE(one.engineFolder().lockFolder(), two.engineFolder().lockFolder());
    for (const PrivateServer* s : {&one, &two}) {
        EXPECT_EQ(modeOf(s->engineFolder().folder), 0700);
        EXPECT_EQ(modeOf(s->engineFolder().lockFolder()), 0700);
        EXPECT_EQ(modeOf(s->engineFolder().passwordFile()), 0600);
    }
    EXPECT_TRUE(one.engineFolder().folder.startsWith(first + "/Temp/"));

    // Each answers with its own password only.
    const QString database = second + "/firma.gdb";
    TDmod::createDatabase(database);
    TDmod dm;
    dm.connect(database);
    EXPECT_EQ(dm.scalar("select mon$remote_protocol from mon$attachments "
                        "where mon$attachment_id = current_connection")
                  .toString(),
              "TCPv4");
    EXPECT_TRUE(two.stop());
    EXPECT_FALSE(two.state().running);
    EXPECT_TRUE(one.state().running);
}

// Whatever is wrong with the server, the program gets a message it can show, and soon.
TEST(PrivateServerTest, WrongPasswordSilentServerAndTakenPortGiveAMessageNotAHang) {
    QTemporaryDir dir;
    const QString home = dir.path();
    PrivateServerScope scope(home);
    const QString database = home + "/firma.gdb";
    {
        PrivateServer taken(home);
        Listener other(taken.state().port);
        EXPECT_TRUE(
            errorOf([&] { taken.ensureRunning(); }).contains("başka bir program kullanıyor"));
        EXPECT_FALSE(taken.state().running);
    }
    TDmod::createDatabase(database);
    PrivateServer server(home);
    const qint64 pid = server.state().pid;
    ASSERT_GT(pid, 0);

    ::kill(pid_t(pid), SIGSTOP);
    QElapsedTimer timer;
    timer.start();
    const QString silent = errorOf([&] { TDmod().connect(database); });
    ::kill(pid_t(pid), SIGCONT);
    EXPECT_TRUE(silent.contains("yanıt vermedi")) << silent.toStdString();
    EXPECT_LT(timer.elapsed(), 60000);

    const QString password = server.engineFolder().passwordFile();
    writeText(password, "Baskabirparola12345678\n");
    const QString refused = errorOf([&] { TDmod().connect(database); });
    EXPECT_TRUE(refused.contains("parolayı kabul etmedi")) << refused.toStdString();
}

// A server frozen in the middle of a run: the waiting call ends with a message within the bound,
// the run's work is rolled back, and status tells the frozen server from one that answers.
TEST(PrivateServerTest, AFrozenServerEndsTheWaitingCallWithAMessageAndTheRunIsRolledBack) {
    SharedTestDatabases shared;
    TestDatabase t;
    const PrivateServer server(t.folder());
    const qint64 pid = server.state().pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(server.state().answers);
    QString message;
    qint64 waited = 0;
    {
        db::Transaction run = t.dm().begin();
        run.exec("insert into bolum (kod, ad) values (7, 'Yarım Kalan')");
        Frozen frozen(pid);
        const PrivateServer::State state = server.state();
        EXPECT_TRUE(state.running);
        EXPECT_FALSE(state.answers);
        QElapsedTimer timer;
        timer.start();
        message = errorOf([&] { run.exec("insert into bolum (kod, ad) values (8, 'Sonraki')"); });
        waited = timer.elapsed();
    }
    EXPECT_TRUE(message.contains("Sunucu ile bağlantı koptu")) << message.toStdString();
    EXPECT_LT(waited, 35000);
    TDmod next;
    next.connect(t.path());
    EXPECT_EQ(next.scalar("select count(*) from bolum where kod in (7, 8)").toInt(), 0);
    // The program whose connection was lost goes on at its next action, as it does after the
    // server has been stopped under it (the next action starts the server again).
    EXPECT_EQ(t.dm().scalar("select count(*) from bolum where kod in (7, 8)").toInt(), 0);
    next.disconnect();
    ASSERT_TRUE(PrivateServer(t.folder()).stop());
    t.dm().exec("insert into bolum (kod, ad) values (9, 'Yeniden Bağlanan')");
    EXPECT_EQ(t.dm().scalar("select count(*) from bolum where kod = 9").toInt(), 1);
}

// The link goes silent in the middle of an attach, after the server's first answers (the
// exchange of keys and the login): the attach ends with a message within the bound, and the
// program goes on with its next attach.
TEST(PrivateServerTest, AnAttachWhoseLinkGoesSilentMidwayEndsWithAMessage) {
    SharedTestDatabases shared;
    TestDatabase t;
    const PrivateServer server(t.folder());
    for (const int answers : {1, 2}) {
        SCOPED_TRACE(answers);
        const StallingLink link(server.state().port, answers);
        const QString through =
            QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(server.databaseName(t.path()));
        TDmod dm;
        QElapsedTimer timer;
        timer.start();
        const QString message =
            errorOf([&] { dm.connectAs(through, QStringLiteral("SYSDBA"), server.password()); });
        const qint64 waited = timer.elapsed();
        EXPECT_TRUE(link.stalled());
        EXPECT_LT(waited, 35000);
        EXPECT_TRUE(message.startsWith("Veri tabanı sunucusuna bağlanılamadı"))
            << message.toStdString();
        EXPECT_FALSE(dm.isConnected());
        dm.connect(t.path());
        EXPECT_EQ(dm.scalar("select count(*) from kullanici where kad = 'ADMIN'").toInt(), 1);
    }
}

// A full disk on the server: the run is refused in Turkish, the engine's words stay for the log.
TEST(PrivateServerTest, AFullDiskOnTheServerGivesATurkishMessage) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system to fill can only be mounted by root";
    QTemporaryDir dir;
    const QString disk = dir.path() + "/disk";
    QDir().mkpath(disk);
    ASSERT_EQ(QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=3m", "tmpfs", disk}), 0);
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute("umount", {"-l", path}); }
    } unmount{disk};
    PrivateServerScope scope(dir.path());
    const QString database = disk + "/firma.gdb";
    TDmod::createDatabase(database);
    TDmod dm;
    dm.connect(database);
    {
        db::Transaction ddl = dm.begin();
        ddl.execDdl("create table dolgu (metin varchar(8000))");
        ddl.commit();
    }
    db::DbError full(QString{});
    for (int round = 0; round < 200 && full.text.isEmpty(); ++round) {
        try {
            db::Transaction tr = dm.begin();
            db::Statement insert = tr.prepare("insert into dolgu (metin) values (?)");
            for (int i = 0; i < 50; ++i)
                insert.run({QString(8000, QChar('a' + round % 26))});
            tr.commit();
        } catch (const DbError& e) {
            full = e;
        }
    }
    EXPECT_TRUE(full.text.contains("diskinde yer kalmadı")) << full.text.toStdString();
    EXPECT_TRUE(full.engineText.contains("No space left on device"))
        << full.engineText.toStdString();
}

// A folder somebody else could have planted or could change is never used: the engine would
// load its character-set library and follow its links.
TEST(PrivateServerTest, AnEngineFolderOthersCouldChangeIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const db::EngineFolder&, const QString& planted)> spoil;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"lock folder is a symlink",
         [](const db::EngineFolder& f, const QString& planted) {
             QDir(f.lockFolder()).removeRecursively();
             QFile::link(planted, f.lockFolder());
         },
         "sembolik bağ"},
        {"character-set library is a symlink",
         [](const db::EngineFolder& f, const QString& planted) {
             QFile::remove(f.root() + "/intl/libfbintl.so");
             QFile::link(planted + "/libfbintl.so", f.root() + "/intl/libfbintl.so");
         },
         "sembolik bağ"},
        {"engine folder writable by others",
         [](const db::EngineFolder& f, const QString&) {
             ::chmod(QFile::encodeName(f.root()), 0777);
         },
         "yazabiliyor"},
        {"password readable by others",
         [](const db::EngineFolder& f, const QString&) {
             ::chmod(QFile::encodeName(f.passwordFile()), 0644);
         },
         "okuyabiliyor"},
        {"plugins point elsewhere",
         [](const db::EngineFolder& f, const QString& planted) {
             QFile::remove(f.root() + "/plugins");
             QFile::link(planted, f.root() + "/plugins");
         },
         "sistem bağı"},
        {"engine folder is a symlink to a planted root",
         [](const db::EngineFolder& f, const QString& planted) {
             QDir(f.folder).removeRecursively();
             QFile::link(planted, f.folder);
         },
         "sembolik bağ"},
        {"Temp writable by everybody",
         [](const db::EngineFolder& f, const QString&) {
             ::chmod(QFile::encodeName(QFileInfo(f.folder).path()), 0777);
         },
         "yazabiliyor"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir, elsewhere;
        const db::EngineFolder folder = db::PrepareEngineFolder(dir.path());
        c.spoil(folder, elsewhere.path());
        const QString refused = errorOf([&] { PrivateServer server(dir.path()); });
        EXPECT_TRUE(refused.contains("güvenli değil") && refused.contains(c.reason))
            << c.name << ": " << refused.toStdString();
    }
    if (::geteuid() == 0) { // only root can plant a folder owned by somebody else
        QTemporaryDir dir;
        const db::EngineFolder folder = db::PrepareEngineFolder(dir.path());
        ASSERT_EQ(::chown(QFile::encodeName(folder.root()), 65534, 65534), 0);
        const QString refused = errorOf([&] { PrivateServer server(dir.path()); });
        EXPECT_TRUE(refused.contains("sahibi başka bir kullanıcı")) << refused.toStdString();
    }
}
