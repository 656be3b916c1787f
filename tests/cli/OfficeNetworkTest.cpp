// One database shared on an office network: a server desk and two client desks, each a network
// namespace of its own on a private bridge, each a program folder of its own.

#include "db/NetworkShare.h"
#include "db/PrivateServer.h"
#include "gatrova/engine/Home.h"
#include "support/CliRun.h"
#include "support/PrivateServerScope.h"
#include "support/ProgramCopies.h"
#include "support/RequiredTool.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kCli = QStringLiteral(DORVANE_CLI);
const QString kGatrova = QStringLiteral(GATROVA_EXE);
const QString kDeskMainWindow = QStringLiteral(DESK_MAIN_WINDOW);
const char* const kGatrovaToken = "5D0E2B71-8A4C-4F19-B3E6-2C7A9D41F058";
const QString kServerNs = QStringLiteral("dvnet-nw2-srv");
const QString kClientNs[] = {QStringLiteral("dvnet-nw2-c1"), QStringLiteral("dvnet-nw2-c2")};
const QString kClientLink[] = {QStringLiteral("dvnwc1"), QStringLiteral("dvnwc2")};
const QString kServerAddress = QStringLiteral("10.254.70.1");
constexpr int kPort = 30571;
const char* const kAdminPassword = "Gizli-Parola-1";

struct Outcome {
    int code = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// Runs a program, inside a namespace when one is named, and ends it when it overruns.
Outcome runIn(const QString& ns, const QString& program, const QStringList& args,
              const QProcessEnvironment& env, const QByteArray& input = {},
              int timeoutMs = 180000) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    if (ns.isEmpty())
        p.start(program, args);
    else
        p.start(QStringLiteral("ip"), QStringList{"netns", "exec", ns, program} + args);
    p.write(input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(timeoutMs);
    if (!finished)
        p.kill();
    p.waitForFinished(10000);
    Outcome r;
    r.code = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.ms = timer.elapsed();
    return r;
}

bool ip(const QStringList& args) {
    return runIn(QString(), "ip", args, QProcessEnvironment::systemEnvironment(), {}, 20000).code ==
           0;
}

// The three namespaces on a bridge of the server desk: 10.254.70.1 (server), .11 and .12
// (clients). Removed on every path, leftovers of an earlier run first.
struct OfficeNetwork {
    bool made = false;

    OfficeNetwork() {
        remove();
        startWatchdog();
        made = ip({"netns", "add", kServerNs});
        for (const QString& ns : kClientNs)
            made = made && ip({"netns", "add", ns});
        made = made && ip({"-n", kServerNs, "link", "set", "lo", "up"}) &&
               ip({"-n", kServerNs, "link", "add", "dvnetbr", "type", "bridge"}) &&
               ip({"-n", kServerNs, "addr", "add", kServerAddress + "/24", "dev", "dvnetbr"}) &&
               ip({"-n", kServerNs, "link", "set", "dvnetbr", "up"});
        for (int i = 0; i < 2 && made; ++i) {
            const QString port = QStringLiteral("dvnws%1").arg(i + 1);
            made = ip({"-n", kServerNs, "link", "add", port, "type", "veth", "peer", "name",
                       kClientLink[i], "netns", kClientNs[i]}) &&
                   ip({"-n", kServerNs, "link", "set", port, "master", "dvnetbr", "up"}) &&
                   ip({"-n", kClientNs[i], "addr", "add",
                       QStringLiteral("10.254.70.%1/24").arg(11 + i), "dev", kClientLink[i]}) &&
                   ip({"-n", kClientNs[i], "link", "set", kClientLink[i], "up"}) &&
                   ip({"-n", kClientNs[i], "link", "set", "lo", "up"});
        }
    }
    ~OfficeNetwork() {
        remove();
        if (watchdogPipe >= 0)
            ::close(watchdogPipe);
        if (watchdog > 0)
            ::waitpid(watchdog, nullptr, 0);
    }
    OfficeNetwork(const OfficeNetwork&) = delete;
    OfficeNetwork& operator=(const OfficeNetwork&) = delete;

    static void remove() {
        for (const QString& ns : {kServerNs, kClientNs[0], kClientNs[1]})
            runIn(QString(), "ip", {"netns", "del", ns}, QProcessEnvironment::systemEnvironment(),
                  {}, 20000);
    }

    static bool setLink(int client, bool up) {
        return ip(
            {"-n", kClientNs[client], "link", "set", kClientLink[client], up ? "up" : "down"});
    }

private:
    // A child that removes the namespaces once this process has ended in any way (a crash, a
    // CTest timeout): it waits until the last writer of the pipe is gone.
    void startWatchdog() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close_range(3, unsigned(fds[0]) - 1, 0);
            ::close_range(unsigned(fds[0]) + 1, ~0u, 0);
            char byte;
            while (::read(fds[0], &byte, 1) > 0) {
            }
            ::execlp("sh", "sh", "-c",
                     "for ns in dvnet-nw2-srv dvnet-nw2-c1 dvnet-nw2-c2; do "
                     "ip netns del $ns 2>/dev/null; done",
                     static_cast<char*>(nullptr));
            ::_exit(1);
        }
        ::close(fds[0]);
        watchdogPipe = fds[1];
        watchdog = child;
    }

    int watchdogPipe = -1;
    pid_t watchdog = 0;
};

// A slow link for the desk (netem is not at hand, tbf is), so that a run is still writing when
// something happens to the link or the server; or the link at full speed again.
bool slowLink(int client, bool slow) {
    const QStringList args =
        slow ? QStringList{"qdisc",  "add",   "dev", kClientLink[client], "root", "tbf", "rate",
                           "32kbit", "burst", "4kb", "latency",           "30s"}
             : QStringList{"qdisc", "del", "dev", kClientLink[client], "root"};
    return runIn(kClientNs[client], "tc", args, QProcessEnvironment::systemEnvironment(), {}, 20000)
               .code == 0;
}

// Lets a stopped process go on again on every path out of the test.
struct Frozen {
    pid_t pid;
    explicit Frozen(pid_t p) : pid(p) { ::kill(pid, SIGSTOP); }
    ~Frozen() { ::kill(pid, SIGCONT); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;
};

QProcessEnvironment deskEnvironment(const QString& home) {
    return CliEnvironment(home, QString::fromLatin1(kAdminPassword));
}

// Gatrova as the main program's "WC" places and starts it on a desk: its own program folder
// inside the desk's, the desk's database and installation in its settings, the token in the
// environment.
QString placeGatrova(const QString& deskHome, const QString& database) {
    const QString home = deskHome + "/Gatrova100";
    const bool written = gatrova::Home::WriteLaunchSettings(home + "/Data/Settings.ini", database,
                                                            deskHome, kGatrovaToken);
    return written ? home : QString();
}

QProcessEnvironment gatrovaEnvironment(const QString& deskHome) {
    QProcessEnvironment env = deskEnvironment(deskHome);
    env.insert(gatrova::kTokenVariable, kGatrovaToken);
    return env;
}

Outcome cli(const QString& ns, const QString& home, const QStringList& args,
            const QByteArray& input = {}) {
    return runIn(ns, kCli, args, deskEnvironment(home), input);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A collector's transaction file: an entry and an exit on each of ten days of April.
QByteArray clockRecords(int firstCard, int cards) {
    QByteArray text;
    for (int day = 1; day <= 10; ++day)
        for (int card = firstCard; card < firstCard + cards; ++card)
            for (const auto& [hour, key] : {std::pair{8, 1}, std::pair{17, 2}})
                text += QStringLiteral("%1 %2 04 2026 %3 00 %4 T0001\r\n")
                            .arg(card, -5)
                            .arg(day, 2, 10, QChar('0'))
                            .arg(hour, 2, 10, QChar('0'))
                            .arg(key)
                            .toLatin1();
    return text;
}

// A gate terminal's file for Gatrova: each card out at 10:00 and back at 10:25 on ten days of
// April ("CCCCC dd.mm.yyyy hh:mm:ss").
QByteArray breakRecords(int firstCard, int cards) {
    QByteArray text;
    for (int day = 1; day <= 10; ++day)
        for (int card = firstCard; card < firstCard + cards; ++card)
            for (const char* time : {"10:00:00", "10:25:00"})
                text += QStringLiteral("%1 %2.04.2026 %3\r\n")
                            .arg(card)
                            .arg(day, 2, 10, QChar('0'))
                            .arg(QLatin1String(time))
                            .toLatin1();
    return text;
}

// SQL on the server desk as its administrator, through the shared server.
class ServerDesk {
public:
    explicit ServerDesk(const QString& home) : home(home) {}

    QString sql(const QString& statements) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ISC_USER", "SYSDBA");
        env.insert("ISC_PASSWORD", db::PrivateServer(home).password());
        const QString script = QStringLiteral("connect '%1/%2:%3';\n%4\n")
                                   .arg(kServerAddress)
                                   .arg(kPort)
                                   .arg(db::kSharedDatabaseName, statements);
        const Outcome r = runIn(kServerNs, "isql-fb", {"-q"}, env, script.toUtf8(), 60000);
        return r.out + r.err;
    }

    int number(const QString& query) const {
        const QRegularExpressionMatch m =
            QRegularExpression("=+\\s+(\\d+)").match(sql(query + ";"));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private:
    QString home;
};

// What a client desk reaches with the code, in the words of the server.
QString asSuiteUser(int client, const db::ConnectionCode& code, const QString& script) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", db::kSuiteUser);
    env.insert("ISC_PASSWORD", code.password);
    const Outcome r = runIn(kClientNs[client], "isql-fb", {"-q"}, env, script.toUtf8(), 60000);
    return r.out + r.err;
}

// The files under folder that hold the text (at most the first 2,000 files, 16 MB each).
QStringList filesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    for (int n = 0; n < 2000 && it.hasNext(); ++n) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.read(16 << 20).contains(text))
            found << QFileInfo(f.fileName()).absoluteFilePath();
    }
    return found;
}

const QString kMarch = QStringLiteral("tarih between '01.03.2026' and '31.03.2026'");

} // namespace

TEST(OfficeNetworkTest, TwoDesksWorkOnOneSharedDatabaseThroughCutLinksAndRestarts) {
    OfficeNetwork network;
    // Made by ip (iproute2) with the rights of root; the cut link is shaped with tc.
    REQUIRE_TOOL(network.made, "ağ ad alanları (ip netns)");
    REQUIRE_TOOL(!QStandardPaths::findExecutable("tc").isEmpty(), "tc (iproute2)");
    QTemporaryDir serverDir, clientDirs[2];
    const QString serverHome = serverDir.path();
    const QString clientHome[] = {clientDirs[0].path(), clientDirs[1].path()};
    PrivateServerScope stopsTheServer(serverHome);
    const QString database = serverHome + "/Data/Database.gdb";
    writeFile(serverHome + "/admin.pw", QByteArray(kAdminPassword) + "\n");

    // The server desk: a sample company, shared.
    const Outcome demo = cli(kServerNs, serverHome,
                             {"demo", "--database", database, "--admin-password-file",
                              serverHome + "/admin.pw", "--persons", "40", "--month", "03.2026"});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    QFile::copy(database, serverHome + "/Data/Other.gdb");
    const Outcome share = cli(kServerNs, serverHome,
                              {"server", "share", "--address", kServerAddress, "--port",
                               QString::number(kPort), "--database", database});
    ASSERT_EQ(share.code, 0) << share.err.toStdString();
    const QString codeText = share.out.trimmed().split('\n').last();
    const std::optional<db::ConnectionCode> code = db::DecodeConnectionCode(codeText);
    ASSERT_TRUE(code.has_value()) << share.out.toStdString();
    EXPECT_EQ(code->address, kServerAddress);
    EXPECT_EQ(code->port, kPort);
    const Outcome status = cli(kServerNs, serverHome, {"server", "status"});
    EXPECT_TRUE(status.out.contains("Ağda paylaşılıyor: " + kServerAddress))
        << status.out.toStdString();
    const ServerDesk server(serverHome);

    // Two client desks connect with the code read from their standard input; the account
    // stays in an owner-only file, never in the settings.
    for (int i = 0; i < 2; ++i) {
        const Outcome wrong = cli(kClientNs[i], clientHome[i], {"connect"}, "DV1-bozuk\n");
        EXPECT_NE(wrong.code, 0);
        EXPECT_TRUE(wrong.err.contains("Bağlantı kodu geçersiz")) << wrong.err.toStdString();
        const Outcome connect = cli(kClientNs[i], clientHome[i], {"connect"}, codeText.toLatin1());
        ASSERT_EQ(connect.code, 0) << connect.err.toStdString();
        const QFile account(db::NetworkAccountFile(clientHome[i]));
        EXPECT_EQ(account.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        QFile settings(clientHome[i] + "/Data/Settings.ini");
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        const QByteArray settingsText = settings.readAll();
        EXPECT_TRUE(settingsText.contains(db::SharedDatabaseOn(kServerAddress, kPort).toUtf8()));
        EXPECT_FALSE(settingsText.contains(code->password.toLatin1()));
    }

    // Both import their collector's file and compute at once.
    const QStringList login{"--user", "ADMIN"};
    QProcess runs[2];
    for (int i = 0; i < 2; ++i) {
        writeFile(clientHome[i] + "/veri.txt", clockRecords(10001 + 20 * i, 20));
        runs[i].setProcessEnvironment(deskEnvironment(clientHome[i]));
        runs[i].start("ip", QStringList{"netns", "exec", kClientNs[i], kCli, "import", "--type",
                                        "Örnek", "--file", clientHome[i] + "/veri.txt"} +
                                login);
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(runs[i].waitForFinished(180000)) << "import " << i;
        EXPECT_EQ(runs[i].exitCode(), 0) << runs[i].readAllStandardError().toStdString();
        EXPECT_TRUE(runs[i].readAllStandardOutput().contains("Aktarilan Kayit Sayisi: 400"));
    }
    for (int i = 0; i < 2; ++i)
        runs[i].start("ip", QStringList{"netns", "exec", kClientNs[i], kCli, "daily", "--from",
                                        "01.04.2026", "--to", "10.04.2026", "--card-from",
                                        QString::number(10001 + 20 * i), "--card-to",
                                        QString::number(10020 + 20 * i)} +
                                login);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(runs[i].waitForFinished(180000)) << "daily " << i;
        EXPECT_EQ(runs[i].exitCode(), 0) << runs[i].readAllStandardError().toStdString();
    }
    EXPECT_GT(server.number("select count(*) from puantaj where tarih between '01.04.2026' and "
                            "'10.04.2026'"),
              0);

    // Every program of a desk through the share: Gatrova on one desk imports its gate
    // terminal's file and then computes the breaks, while on the other desk the command line
    // computes and then the main program starts and its user logs in.
    const QString gatrovaHome =
        placeGatrova(clientHome[1], db::SharedDatabaseOn(kServerAddress, kPort));
    ASSERT_FALSE(gatrovaHome.isEmpty());
    const QString gateFile = clientHome[1] + "/kapi.txt";
    writeFile(gateFile, breakRecords(10021, 20));
    server.sql(QStringLiteral("insert into extterm (termad, pknobas, pknoadt, yilbas, yiladt, "
                              "aybas, ayadt, gunbas, gunadt, saatbas, saatadt, dakikabas, "
                              "dakikaadt, sanbas, sanadt, tolerans, trnsfile) values ('KAPI1', "
                              "'1', '5', '13', '4', '10', '2', '7', '2', '18', '2', '21', '2', "
                              "'24', '2', 5, '%1'); commit;")
                   .arg(gateFile));
    QProcess gatrovaRun;
    gatrovaRun.setProcessEnvironment(gatrovaEnvironment(clientHome[1]));
    gatrovaRun.start("ip", {"netns", "exec", kClientNs[1], kGatrova, "--home", gatrovaHome,
                            "--import", "--terminal", "KAPI1"});
    runs[0].start("ip", QStringList{"netns", "exec", kClientNs[0], kCli, "daily", "--from",
                                    "01.04.2026", "--to", "10.04.2026"} +
                            login);
    for (QProcess* p : {&gatrovaRun, &runs[0]}) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_TRUE(gatrovaRun.readAllStandardOutput().contains("Aktarılan Kayıt : 400"));
    EXPECT_EQ(server.number("select count(*) from extgc where pkno between '10021' and '10040'"),
              200);

    gatrovaRun.start("ip", {"netns", "exec", kClientNs[1], kGatrova, "--home", gatrovaHome,
                            "--compute", "--from", "01.04.2026", "--to", "10.04.2026"});
    QProcessEnvironment windowEnv = deskEnvironment(clientHome[0]);
    windowEnv.insert("QT_QPA_PLATFORM", "offscreen");
    // Gatrova placed where that desk's main program starts it with "WC".
    const QString wcGatrova = clientHome[0] + "/Gatrova100/Gatrova";
    QDir().mkpath(clientHome[0] + "/Gatrova100");
    ASSERT_TRUE(QFile::copy(kGatrova, wcGatrova));
    const EndsPrograms endsGatrova{wcGatrova};
    QProcess mainWindow;
    mainWindow.setProcessEnvironment(windowEnv);
    mainWindow.start("ip", {"netns", "exec", kClientNs[0], kDeskMainWindow, "--wc"});
    for (QProcess* p : {&gatrovaRun, &mainWindow}) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // Each day of employment with a break has its result (days before a hiring have none).
    const QRegularExpressionMatch computed =
        QRegularExpression("(\\d+) günlük sonuç yazıldı")
            .match(QString::fromUtf8(gatrovaRun.readAllStandardOutput()));
    ASSERT_TRUE(computed.hasMatch());
    EXPECT_GT(computed.captured(1).toInt(), 150);
    EXPECT_EQ(server.number("select count(*) from exthesap where pkno between '10021' and "
                            "'10040' and kulsurdak = 25"),
              computed.captured(1).toInt());
    const QString window = QString::fromUtf8(mainWindow.readAllStandardOutput());
    EXPECT_TRUE(window.contains("Kullanıcı : ADMIN")) << window.toStdString();
    EXPECT_TRUE(window.contains(db::SharedDatabaseOn(kServerAddress, kPort)))
        << window.toStdString();
    EXPECT_TRUE(QRegularExpression("Firma : \\S").match(window).hasMatch()) << window.toStdString();
    EXPECT_FALSE(window.contains("Kutu:")) << window.toStdString();
    // The Gatrova that "WC" started on that desk works on the shared database.
    QElapsedTimer untilGatrova;
    untilGatrova.start();
    const QString gatrovaAttached = "select count(*) from mon$attachments where mon$user = "
                                    "'DORVANE' and mon$remote_process containing 'Gatrova100'";
    while (server.number(gatrovaAttached) < 1 && untilGatrova.elapsed() < 30000)
        QThread::msleep(500);
    EXPECT_EQ(server.number(gatrovaAttached), 1);
    EXPECT_EQ(ProcessesOf(wcGatrova).size(), 1);
    endsGatrova.end();
    EXPECT_TRUE(ProcessesOf(wcGatrova).isEmpty());

    // The link of a desk cut in the middle of a run: a message within the bound, nothing
    // written; the server rolls the run back, and once the link is back the next run completes.
    const int march = server.number("select count(*) from puantaj where " + kMarch);
    ASSERT_GT(march, 0);
    server.sql("delete from puantaj where " + kMarch + "; commit;");
    ASSERT_EQ(server.number("select count(*) from puantaj where " + kMarch), 0);
    const QStringList monthRun =
        QStringList{"daily", "--from", "01.03.2026", "--to", "31.03.2026"} + login;
    ASSERT_TRUE(slowLink(0, true));
    QProcess cut;
    cut.setProcessEnvironment(deskEnvironment(clientHome[0]));
    cut.start("ip", QStringList{"netns", "exec", kClientNs[0], kCli} + monthRun);
    ASSERT_TRUE(cut.waitForStarted());
    // Cut once the run has opened both its connections (its own and the reader's).
    QElapsedTimer untilAttached;
    untilAttached.start();
    while (server.number("select count(*) from mon$attachments where mon$user = 'DORVANE'") < 2 &&
           untilAttached.elapsed() < 60000)
        QThread::msleep(300);
    QThread::sleep(2);
    ASSERT_TRUE(OfficeNetwork::setLink(0, false));
    QElapsedTimer sinceCut;
    sinceCut.start();
    const bool ended = cut.waitForFinished(60000);
    const qint64 waited = sinceCut.elapsed();
    if (!ended)
        cut.kill();
    cut.waitForFinished(10000);
    const QString message = QString::fromUtf8(cut.readAllStandardError());
    EXPECT_TRUE(ended);
    EXPECT_NE(cut.exitCode(), 0);
    EXPECT_LT(waited, 35000);
    EXPECT_TRUE(message.contains("Sunucu ile bağlantı koptu")) << message.toStdString();
    EXPECT_EQ(server.number("select count(*) from puantaj where " + kMarch), 0);
    ASSERT_TRUE(OfficeNetwork::setLink(0, true));
    slowLink(0, false);
    QElapsedTimer untilRolledBack;
    untilRolledBack.start();
    while (server.number("select count(*) from mon$attachments where mon$user = 'DORVANE'") > 0 &&
           untilRolledBack.elapsed() < 90000)
        QThread::sleep(1);
    const Outcome again = cli(kClientNs[0], clientHome[0], monthRun);
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(server.number("select count(*) from puantaj where " + kMarch), march);

    // The server frozen in the middle of the other desk's run: a message within the bound,
    // nothing written; once it goes on again, it rolls the run back and the next run completes.
    server.sql("delete from puantaj where " + kMarch + "; commit;");
    ASSERT_TRUE(slowLink(1, true));
    QProcess frozenRun;
    frozenRun.setProcessEnvironment(deskEnvironment(clientHome[1]));
    frozenRun.start("ip", QStringList{"netns", "exec", kClientNs[1], kCli} + monthRun);
    ASSERT_TRUE(frozenRun.waitForStarted());
    untilAttached.restart();
    while (server.number("select count(*) from mon$attachments where mon$user = 'DORVANE'") < 2 &&
           untilAttached.elapsed() < 60000)
        QThread::msleep(300);
    QThread::sleep(2);
    QFile pidFile(db::PrivateServer(serverHome).engineFolder().pidFile());
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t serverPid = pid_t(pidFile.readAll().trimmed().toLongLong());
    ASSERT_GT(serverPid, 0);
    {
        const Frozen frozen(serverPid);
        QElapsedTimer sinceFrozen;
        sinceFrozen.start();
        const bool frozenEnded = frozenRun.waitForFinished(60000);
        const qint64 frozenWait = sinceFrozen.elapsed();
        if (!frozenEnded)
            frozenRun.kill();
        frozenRun.waitForFinished(10000);
        EXPECT_TRUE(frozenEnded);
        EXPECT_NE(frozenRun.exitCode(), 0);
        EXPECT_LT(frozenWait, 35000);
        const QString said = QString::fromUtf8(frozenRun.readAllStandardError());
        EXPECT_TRUE(said.contains("Sunucu ile bağlantı koptu")) << said.toStdString();
    }
    slowLink(1, false);
    EXPECT_EQ(server.number("select count(*) from puantaj where " + kMarch), 0);
    untilRolledBack.restart();
    while (server.number("select count(*) from mon$attachments where mon$user = 'DORVANE'") > 0 &&
           untilRolledBack.elapsed() < 90000)
        QThread::sleep(1);
    const Outcome afterThaw = cli(kClientNs[1], clientHome[1], monthRun);
    EXPECT_EQ(afterThaw.code, 0) << afterThaw.err.toStdString();
    EXPECT_EQ(server.number("select count(*) from puantaj where " + kMarch), march);

    // The server restarted: the desks go on at their next action.
    ASSERT_EQ(cli(kServerNs, serverHome, {"server", "stop"}).code, 0);
    ASSERT_EQ(cli(kServerNs, serverHome, {"server", "start"}).code, 0);
    const Outcome afterRestart =
        cli(kClientNs[1], clientHome[1],
            QStringList{"daily", "--from", "01.04.2026", "--to", "10.04.2026"} + login);
    EXPECT_EQ(afterRestart.code, 0) << afterRestart.err.toStdString();

    // The month's pay, its payroll report and the transfer file for the accounting program,
    // made on a desk from the shared database.
    const QStringList marchPeriod{"--from", "01.03.2026", "--to", "31.03.2026"};
    const Outcome monthly =
        cli(kClientNs[1], clientHome[1], QStringList{"monthly"} + marchPeriod + login);
    EXPECT_EQ(monthly.code, 0) << monthly.err.toStdString();
    const QString pdf = clientHome[1] + "/bordro.pdf";
    const Outcome report =
        cli(kClientNs[1], clientHome[1],
            QStringList{"report", "--template", "GenelBordro", "--pdf", pdf} + marchPeriod + login);
    EXPECT_EQ(report.code, 0) << report.err.toStdString();
    EXPECT_TRUE(report.out.contains("Genel Maaş Bordrosu: 40 personel"))
        << report.out.toStdString();
    const QString ltx = clientHome[1] + "/puantaj.ltx";
    const Outcome transfer = cli(kClientNs[1], clientHome[1],
                                 QStringList{"transfer", "--file", ltx} + marchPeriod + login);
    EXPECT_EQ(transfer.code, 0) << transfer.err.toStdString() << transfer.out.toStdString();
    EXPECT_GT(QFileInfo(ltx).size(), 0) << transfer.out.toStdString();

    // With the code a desk reaches the shared database and nothing else: not the server's
    // security database, not another database of the server, not the SYSDBA password.
    const QString engine = db::PrivateServer(serverHome).engineFolder().folder;
    const QString remote = QStringLiteral("%1/%2:").arg(kServerAddress).arg(kPort);
    const QString reached = asSuiteUser(
        1, *code,
        QStringLiteral("connect '%1%2/root/security3.fdb';\n"
                       "connect '%1security.db';\n"
                       "connect '%1%3/Data/Other.gdb';\n"
                       "connect '%1dorvane';\n"
                       "create table stolen external file '%2/sysdba.password' (line char(24));\n"
                       "select * from stolen;\n"
                       "select count(*) from sec$users;\n")
            .arg(remote, engine, serverHome));
    const QString sysdba = db::PrivateServer(serverHome).password();
    EXPECT_FALSE(reached.contains(sysdba)) << reached.toStdString();
    EXPECT_EQ(reached.count("no permission for remote access"), 2) << reached.toStdString();
    EXPECT_TRUE(reached.contains("not allowed by server configuration")) << reached.toStdString();
    EXPECT_TRUE(reached.contains("CREATE TABLE STOLEN failed\n-There is no privilege"))
        << reached.toStdString();
    // The code's password stays in the account file of each desk, whatever the programs wrote
    // there (settings, logs of the cut link, Gatrova's folder).
    for (const QString& home : clientHome)
        EXPECT_EQ(filesHolding(home, code->password.toLatin1()),
                  QStringList{db::NetworkAccountFile(home)});

    // Sharing again makes a new code: the old one is refused as such; closing the share makes
    // the new one worthless too.
    const Outcome reshared = cli(kServerNs, serverHome,
                                 {"server", "share", "--address", kServerAddress, "--port",
                                  QString::number(kPort), "--database", database});
    ASSERT_EQ(reshared.code, 0) << reshared.err.toStdString();
    const Outcome old = cli(kClientNs[0], clientHome[0], {"connect"}, codeText.toLatin1());
    EXPECT_NE(old.code, 0);
    EXPECT_TRUE(old.err.contains("kodu yanlış ya da eski")) << old.err.toStdString();
    ASSERT_EQ(cli(kServerNs, serverHome, {"server", "unshare"}).code, 0);
    ASSERT_EQ(cli(kServerNs, serverHome, {"server", "start"}).code, 0);
    const QString newCode = reshared.out.trimmed().split('\n').last();
    EXPECT_NE(cli(kClientNs[0], clientHome[0], {"connect"}, newCode.toLatin1()).code, 0);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (::geteuid() != 0 || !QFile::exists("/usr/bin/isql-fb")) {
        const bool required = qEnvironmentVariable("CI") == "true";
        std::fprintf(stderr, "office network test: needs root and isql-fb%s\n",
                     required ? "" : "; skipped");
        if (!required)
            return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTests();
}
