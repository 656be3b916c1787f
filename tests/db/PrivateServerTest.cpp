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
#include <csignal>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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
