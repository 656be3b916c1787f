#include "EmulatorProcess.h"
#include "SimFolder.h"

#include "zk-collector/CollectorControl.h"
#include "zk-collector/Enrollment.h"
#include "zk-collector/LogTransfer.h"
#include "zk-collector/NetworkTerminal.h"
#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"
#include "zk-collector/TerminalStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace zk;

namespace {

constexpr int kTimeoutMs = 1500;

TerminalRow networkDevice(const QString& name, quint16 port, const QString& type = "SUPERPASS",
                          const QString& key = "0") {
    return {0, name, "1", "ethernet", "1", "9600", "127.0.0.1", QString::number(port), key, type};
}

// Answers the connect properly, then misbehaves on the next command: half a frame and a
// close, a wrong checksum, or silence. Every command it gets is kept in `seen`.
class FaultyTerminal {
public:
    enum Fault { Cut, BadChecksum, Silent };
    explicit FaultyTerminal(Fault fault) : fault(fault) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener, 1);
        socklen_t size = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        worker = std::thread([this] { serve(); });
    }
    ~FaultyTerminal() {
        stop = true;
        worker.join();
        ::close(listener);
    }

    quint16 port = 0;
    std::atomic<bool> sawClear = false;

private:
    // Waits at most a few seconds for data: the thread always ends.
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        for (int i = 0; i < 50 && !stop; ++i)
            if (::poll(&p, 1, 100) > 0)
                return true;
        return false;
    }

    bool readFrame(int fd, proto::Packet& packet) {
        QByteArray bytes;
        char buffer[4096];
        quint32 length = 0;
        while (bytes.size() < proto::kTcpHeaderSize ||
               bytes.size() < proto::kTcpHeaderSize + qsizetype(length)) {
            if (!readable(fd))
                return false;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            bytes.append(buffer, n);
            proto::IsTcpHeader(bytes, length);
        }
        return proto::DecodePayload(bytes.mid(proto::kTcpHeaderSize, length), packet);
    }

    void sendAll(int fd, const QByteArray& bytes) {
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }

    void serve() {
        if (!readable(listener))
            return;
        const int fd = ::accept(listener, nullptr, nullptr);
        proto::Packet p;
        if (readFrame(fd, p))
            sendAll(fd, proto::FrameTcp(proto::EncodePayload(proto::AckOk, 77, p.reply)));
        while (readFrame(fd, p)) {
            if (p.command == proto::ClearAttLog)
                sawClear = true;
            QByteArray frame = proto::FrameTcp(
                proto::EncodePayload(proto::AckOk, 77, p.reply, proto::EncodeFreeSizes(0, 3)));
            if (fault == Cut) {
                sendAll(fd, frame.left(frame.size() / 2));
                break;
            }
            if (fault == BadChecksum) {
                frame[proto::kTcpHeaderSize + 2] = char(frame[proto::kTcpHeaderSize + 2] ^ 0x55);
                sendAll(fd, frame);
            }
        }
        ::close(fd);
    }

    Fault fault;
    int listener = -1;
    std::atomic<bool> stop = false;
    std::thread worker;
};

QStringList withoutAddress(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        out << l.left(31);
    return out;
}

} // namespace

TEST(NetworkTest, ConnectWithTheRightKeyOnlyOverTcpOrUdp) {
    SimFolder sim;
    sim.addDevice("dev", {Record("17", 1, 0, "2024-03-05 08:05:00")});
    sim.writeFile("dev/commkey.txt", "1234\n");
    for (const QStringList& extra : {QStringList{}, QStringList{"--udp-only"}}) {
        EmulatorProcess emulator(sim.path("dev"), extra);
        ASSERT_NE(emulator.port(), 0);
        struct Case {
            int key;
            bool connects;
        } cases[] = {{1234, true}, {0, false}, {4321, false}};
        for (const Case& c : cases) {
            NetworkTerminal t(kTimeoutMs);
            t.setCommunicationKey(c.key);
            EXPECT_EQ(t.connectNetwork("127.0.0.1", emulator.port()), c.connects) << c.key;
            int code = 0;
            t.lastError(code);
            EXPECT_EQ(code, c.connects ? kNoError : kWrongKey);
            if (c.connects) {
                EXPECT_EQ(t.usesUdp(), !extra.isEmpty());
            }
        }
    }
}

TEST(NetworkTest, ALargeLogIsReadInChunksInBothLayoutsOverTcpAndUdp) {
    SimFolder sim;
    const QStringList records = GeneratedRecords(30000, 250);
    sim.addDevice("dev", records);
    for (const QStringList& extra :
         {QStringList{}, QStringList{"--short-records"}, QStringList{"--udp-only"}}) {
        EmulatorProcess emulator(sim.path("dev"), extra);
        NetworkTerminal t(5000);
        t.setChunkSize(50000);
        ASSERT_TRUE(t.connectNetwork("127.0.0.1", emulator.port()));
        ASSERT_TRUE(t.readLog(1));
        QStringList read;
        LogRecord r;
        while (t.nextTextRecord(1, r))
            read << RecordLine(r);
        EXPECT_EQ(read, records);
    }
}

TEST(NetworkTest, BrokenAnswersFailWithinTheTimeoutAndLoseNothing) {
    struct Case {
        FaultyTerminal::Fault fault;
        int code;
    } cases[] = {{FaultyTerminal::Cut, kBadReply},
                 {FaultyTerminal::BadChecksum, kBadReply},
                 {FaultyTerminal::Silent, kTimeout}};
    for (const Case& c : cases) {
        SimFolder sim;
        FaultyTerminal terminal(c.fault);
        CollectorControl control(sim.home());
        control.setNetworkTimeout(kTimeoutMs);
        ASSERT_EQ(ConnectDevice(control, networkDevice("t", terminal.port)),
                  ConnectResult::Connected);
        QElapsedTimer clock;
        clock.start();
        int machine = 1;
        CollectorOptions options;
        options.clearAfterRead = true;
        OutputFiles out;
        out.folder = sim.home();
        const SingleTransferResult r =
            TransferSingle(control, machine, "SUPERPASS", options, out, {});
        EXPECT_LT(clock.elapsed(), 3 * kTimeoutMs);
        EXPECT_FALSE(r.fetch.readOk);
        EXPECT_EQ(r.fetch.lastError, c.code);
        EXPECT_FALSE(terminal.sawClear);
        EXPECT_FALSE(sim.exists("veri.txt"));
    }
}

TEST(NetworkTest, TransferAllThroughEmulatorsWritesTheLinesOfTheFolders) {
    SimFolder sim;
    sim.addDevice("a", GeneratedRecords(700, 20));
    sim.addDevice("b", {Record("00042", 1, 4, "2024-03-06 09:00:00")});
    QStringList direct;
    {
        CollectorControl control(sim.home());
        TransferObserver o;
        o.line = [&](const QString& l) { direct << l; };
        OutputFiles none;
        none.folder = sim.path("unused");
        QDir().mkpath(none.folder);
        const QList<TerminalRow> folders{
            {0, "a", "1", "ethernet", "", "", "sim:a", "", "0", "ZKSoftware"},
            {0, "b", "1", "ethernet", "", "", "sim:b", "", "0", "SUPERPASS"}};
        TransferAll(control, folders, {}, none, o);
    }
    EmulatorProcess a(sim.path("a")), b(sim.path("b"));
    CollectorControl control(sim.home());
    const BulkResult r = TransferAll(
        control, {networkDevice("a", a.port(), "ZKSoftware"), networkDevice("b", b.port())}, {},
        OutputFiles{sim.home(), false, QDate::currentDate()}, {});
    EXPECT_EQ(r.reached, 2);
    EXPECT_EQ(withoutAddress(r.lines), withoutAddress(direct));
    EXPECT_EQ(r.lines.size(), 701);
}

TEST(NetworkTest, EnrollmentRoundTripBetweenTwoEmulators) {
    SimFolder sim;
    sim.addDevice("a", {});
    sim.addDevice("b", {});
    // In the order "send all" writes them (by number), so that the folders compare equal.
    sim.writeFile("a/users.txt", "1\tAyşe\t123\t14\t1\t555\tTVNTUzIx\t\n"
                                 "7\tZeki\t9\t0\t1\t81\tAAECAwQF\t\n"
                                 "0012\tMehmet\t\t0\t0\t\t\t\n");
    EmulatorProcess a(sim.path("a")), b(sim.path("b"));
    const QString ini = sim.path("enroll.ini");
    QString error;
    {
        NetworkTerminal t(5000);
        ASSERT_TRUE(t.connectNetwork("127.0.0.1", a.port()));
        int count = 0;
        ASSERT_TRUE(Enrollment(t, 1, ini).takeAll({}, count, &error)) << error.toStdString();
        EXPECT_EQ(count, 3);
    }
    {
        NetworkTerminal t(5000);
        ASSERT_TRUE(t.connectNetwork("127.0.0.1", b.port()));
        QStringList log;
        Enrollment::Observer o;
        o.log = [&](const QString& l) { log << l; };
        ASSERT_TRUE(Enrollment(t, 1, ini).sendAll(o, &error)) << error.toStdString();
        EXPECT_EQ(log, QStringList({"SetFinger10.0 OK: User=1", "SetFinger10.0 OK: User=7"}));
    }
    EXPECT_EQ(sim.readFile("b/users.txt").toStdString(), sim.readFile("a/users.txt").toStdString());
}

namespace {

// Runs the headless bulk transfer over these devices in a program folder of its own and
// returns the lines of its veri.txt without the address part.
QStringList headlessLines(const QString& home, const QList<TerminalRow>& devices) {
    {
        TerminalStore store;
        EXPECT_TRUE(store.open(QDir(home).filePath("Data.db")));
        for (const TerminalRow& d : devices)
            store.add(d);
    }
    QProcess p;
    p.start(ZK_COLLECTOR, {"--transfer-all", "--home", home});
    EXPECT_TRUE(p.waitForFinished(60000));
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    QFile f(QDir(home).filePath("veri.txt"));
    f.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    return withoutAddress(lines);
}

} // namespace

TEST(NetworkTest, HeadlessTransferThroughEmulatorsMatchesTheFolders) {
    SimFolder sim;
    sim.addDevice("a", GeneratedRecords(500, 20));
    sim.addDevice("b", {Record("00042", 1, 4, "2024-03-06 09:00:00")});
    QDir(sim.home()).mkpath("direct");
    QDir(sim.home()).mkpath("network");
    const QStringList direct = headlessLines(
        sim.path("direct"),
        {{0, "a", "1", "ethernet", "", "", "sim:" + sim.path("a"), "", "0", "ZKSoftware"},
         {0, "b", "1", "ethernet", "", "", "sim:" + sim.path("b"), "", "0", "SUPERPASS"}});
    EmulatorProcess a(sim.path("a")), b(sim.path("b"));
    const QStringList network =
        headlessLines(sim.path("network"),
                      {networkDevice("a", a.port(), "ZKSoftware"), networkDevice("b", b.port())});
    EXPECT_EQ(direct.size(), 501);
    EXPECT_EQ(network, direct);
}

TEST(NetworkTest, ClockOptionsAdministratorsAndDeletionOverTheLink) {
    SimFolder sim;
    sim.addDevice("dev", {Record("6", 1, 0, "2024-03-05 08:05:00")});
    sim.writeFile("dev/users.txt", "6\tAyşe\t\t14\t1\t\t\t\n7\tZeki\t\t6\t1\t\t\t\n");
    sim.writeFile("dev/clock.txt", "-86400\n");
    EmulatorProcess emulator(sim.path("dev"));
    NetworkTerminal t(5000);
    ASSERT_TRUE(t.connectNetwork("127.0.0.1", emulator.port()));

    DeviceClock c;
    ASSERT_TRUE(t.readClock(1, c));
    EXPECT_EQ(QDate(c.year, c.month, c.day), QDate::currentDate().addDays(-1));
    ASSERT_TRUE(t.setClockFromComputer(1));
    EXPECT_LE(std::abs(sim.readFile("dev/clock.txt").trimmed().toInt()), 2);

    QString value;
    ASSERT_TRUE(t.writeOption(1, "TCPPort", "5005"));
    ASSERT_TRUE(t.readOption(1, "TCPPort", value));
    EXPECT_EQ(value, "5005");
    EXPECT_FALSE(t.readOption(1, "Yok", value));

    UserInfo u;
    ASSERT_TRUE(t.readUser(1, "7", u));
    EXPECT_EQ(u.name, "Zeki");
    EXPECT_EQ(u.privilege, 6);
    ASSERT_TRUE(t.removeAdministrators(1));
    ASSERT_TRUE(t.readUser(1, "6", u));
    EXPECT_EQ(u.privilege, 0);
    QByteArray face(16, '\0');
    int length = 16;
    EXPECT_FALSE(t.readFace(1, "6", 50, face, length));
    int code = 0;
    t.lastError(code);
    EXPECT_EQ(code, kNotSupported);

    ASSERT_TRUE(t.deleteUser(1, "6", 50));
    EXPECT_FALSE(t.readUser(1, "6", u));
    ASSERT_TRUE(t.clearLog(1));
    EXPECT_TRUE(sim.readFile("dev/records.txt").isEmpty());
    EXPECT_FALSE(t.readLog(1));
    t.lastError(code);
    EXPECT_EQ(code, kNoError) << "an empty log reads as nothing to read";
    ASSERT_TRUE(t.deleteEverything(1));
    EXPECT_TRUE(sim.readFile("dev/users.txt").isEmpty());
}
