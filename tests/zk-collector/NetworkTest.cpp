#include "EmulatorProcess.h"
#include "SimFolder.h"

#include "common/IniFile.h"
#include "zk-collector/CollectorControl.h"
#include "zk-collector/Enrollment.h"
#include "zk-collector/LogTransfer.h"
#include "zk-collector/NetworkTerminal.h"
#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"
#include "zk-collector/TerminalStore.h"

#include "../support/RunDays.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include <gtest/gtest.h>

using namespace zk;

namespace {

constexpr int kTimeoutMs = 1500;

TerminalRow networkDevice(const QString& name, quint16 port, const QString& type = "SUPERPASS",
                          const QString& key = "0") {
    return {0, name, "1", "ethernet", "1", "9600", "127.0.0.1", QString::number(port), key, type};
}

// A terminal played by a thread on a loopback port: it takes one connection and answers its
// frames with `answer` until the peer goes or `answer` returns false. Every wait is bounded, so
// the thread always ends.
class LoopbackTerminal {
public:
    using Answer = std::function<bool(int fd, const proto::Packet& request)>;
    explicit LoopbackTerminal(Answer answer) : answer(std::move(answer)) {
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
    ~LoopbackTerminal() {
        stop = true;
        worker.join();
        ::close(listener);
    }

    static void sendAll(int fd, const QByteArray& bytes) {
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }

    quint16 port = 0;

private:
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        for (int i = 0; i < 50 && !stop; ++i)
            if (::poll(&p, 1, 100) > 0)
                return true;
        return false;
    }

    bool readFrame(int fd, proto::Packet& packet) {
        QByteArray payload;
        for (;;) {
            const proto::TcpFrameReader::Result r = frames.next(payload);
            if (r == proto::TcpFrameReader::Result::Frame)
                return proto::DecodePayload(payload, packet);
            if (r == proto::TcpFrameReader::Result::Broken || !readable(fd))
                return false;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            frames.append(QByteArray(buffer, n));
        }
    }

    void serve() {
        if (!readable(listener))
            return;
        const int fd = ::accept(listener, nullptr, nullptr);
        proto::Packet p;
        while (readFrame(fd, p) && answer(fd, p)) {
        }
        ::close(fd);
    }

    Answer answer;
    proto::TcpFrameReader frames;
    int listener = -1;
    std::atomic<bool> stop = false;
    std::thread worker;
};

// Answers the connect properly, then misbehaves on the next command: half a frame and a
// close, a wrong checksum, or silence.
class FaultyTerminal {
public:
    enum Fault { Cut, BadChecksum, Silent };
    explicit FaultyTerminal(Fault fault)
        : terminal([this, fault](int fd, const proto::Packet& p) { return answer(fd, p, fault); }),
          port(terminal.port) {}

    std::atomic<bool> sawClear = false;

private:
    bool answer(int fd, const proto::Packet& p, Fault fault) {
        if (p.command == proto::Connect) {
            LoopbackTerminal::sendAll(
                fd, proto::FrameTcp(proto::EncodePayload(proto::AckOk, 77, p.reply)));
            return true;
        }
        if (p.command == proto::ClearAttLog)
            sawClear = true;
        QByteArray frame = proto::FrameTcp(
            proto::EncodePayload(proto::AckOk, 77, p.reply, proto::EncodeFreeSizes(0, 3)));
        if (fault == Cut) {
            LoopbackTerminal::sendAll(fd, frame.left(frame.size() / 2));
            return false;
        }
        if (fault == BadChecksum) {
            frame[proto::kTcpHeaderSize + 2] = char(frame[proto::kTcpHeaderSize + 2] ^ 0x55);
            LoopbackTerminal::sendAll(fd, frame);
        }
        return true;
    }

    LoopbackTerminal terminal;

public:
    const quint16 port;
};

// How a terminal may lay a record log on the wire.
struct WireShape {
    const char* what;
    quint16 sizeAnswer = proto::AckOk; // the answer to the bulk request that gives the size
    int dataFrame = 0;                 // largest Data frame of a piece; 0: the piece in one
    enum Writes { Joined, ByteByByte, RandomCuts } writes = Joined;
    quint16 laterSession = 77; // the session of the answers after the connect answer
};

// Serves a log of records in the given shape; the session the connect answer gives is 77.
class ShapedTerminal {
public:
    ShapedTerminal(const QList<LogRecord>& records, const WireShape& shape)
        : log(table(records)), count(quint32(records.size())),
          terminal([this, shape](int fd, const proto::Packet& p) { return answer(fd, p, shape); }),
          port(terminal.port) {}

private:
    // The log as a bulk read delivers it: its length, then the records.
    static QByteArray table(const QList<LogRecord>& records) {
        QByteArray entries;
        quint16 serial = 0;
        for (const LogRecord& r : records)
            entries += proto::EncodeRecord(r, ++serial, proto::kLongRecord);
        QByteArray length;
        proto::AppendU32(length, quint32(entries.size()));
        return length + entries;
    }

    bool answer(int fd, const proto::Packet& p, const WireShape& shape) {
        const quint16 session = p.command == proto::Connect ? 77 : shape.laterSession;
        QByteArray out;
        const auto frame = [&](quint16 command, const QByteArray& data = {}) {
            out += proto::FrameTcp(proto::EncodePayload(command, session, p.reply, data));
        };
        if (p.command == proto::GetFreeSizes) {
            frame(proto::AckOk, proto::EncodeFreeSizes(0, count));
        } else if (p.command == proto::DataWrrq) {
            QByteArray size(1, '\0');
            proto::AppendU32(size, quint32(log.size()));
            frame(shape.sizeAnswer, size);
        } else if (p.command == proto::DataReady) {
            const QByteArray piece = log.mid(proto::ReadU32(p.data, 0), proto::ReadU32(p.data, 4));
            QByteArray size;
            proto::AppendU32(size, quint32(piece.size()));
            frame(proto::PrepareData, size);
            const int step = shape.dataFrame > 0 ? shape.dataFrame : int(piece.size());
            for (qsizetype at = 0; at < piece.size(); at += step)
                frame(proto::Data, piece.mid(at, step));
            frame(proto::AckOk);
        } else {
            frame(proto::AckOk);
        }
        write(fd, out, shape.writes);
        return p.command != proto::Exit;
    }

    void write(int fd, const QByteArray& bytes, WireShape::Writes writes) {
        if (writes == WireShape::Joined) {
            LoopbackTerminal::sendAll(fd, bytes);
            return;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype n = writes == WireShape::ByteByByte
                                    ? 1
                                    : std::uniform_int_distribution<qsizetype>(1, 700)(random);
            LoopbackTerminal::sendAll(fd, bytes.mid(at, n));
            at += n;
        }
    }

    const QByteArray log;
    const quint32 count;
    std::mt19937 random{29};
    LoopbackTerminal terminal;

public:
    const quint16 port;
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

TEST(NetworkTest, ALogIsReadInEveryShapeATerminalMaySendIt) {
    const QStringList lines = GeneratedRecords(300, 20);
    QList<LogRecord> records;
    for (const QString& l : lines) {
        LogRecord r;
        ASSERT_TRUE(ParseRecordLine(l, r));
        records << r;
    }
    const WireShape shapes[] = {
        {"the size in AckOk, a piece in one Data frame, each answer in one write"},
        {"the size in PrepareData", proto::PrepareData},
        {"pieces in Data frames of 1,000 bytes", proto::AckOk, 1000},
        {"every byte written on its own", proto::AckOk, 0, WireShape::ByteByByte},
        {"written in random cuts, Data frames of 333 bytes", proto::AckOk, 333,
         WireShape::RandomCuts},
        {"answers with another session than the connect gave", proto::AckOk, 0, WireShape::Joined,
         78},
    };
    for (const WireShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const bool sound = shape.laterSession == 77;
        ShapedTerminal terminal(records, shape);
        NetworkTerminal t(kTimeoutMs);
        t.setChunkSize(4096);
        ASSERT_TRUE(t.connectNetwork("127.0.0.1", terminal.port));
        EXPECT_EQ(t.readLog(1), sound);
        int code = 0;
        t.lastError(code);
        EXPECT_EQ(code, sound ? kNoError : kBadReply);
        QStringList read;
        LogRecord r;
        while (t.nextTextRecord(1, r))
            read << RecordLine(r);
        EXPECT_EQ(read, sound ? lines : QStringList());
    }
}

namespace {

int connectedSocket(int type, quint16 port) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What one recv gives within a second; empty when nothing came, "closed" when the peer went.
QByteArray receiveOnce(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0)
        return {};
    QByteArray buffer(256 * 1024, '\0');
    const ssize_t n = ::recv(fd, buffer.data(), size_t(buffer.size()), 0);
    return n > 0 ? buffer.left(n) : QByteArray("closed");
}

void sendPacket(int fd, bool tcp, quint16 command, quint16 session, quint16 reply,
                const QByteArray& data = {}) {
    const QByteArray payload = proto::EncodePayload(command, session, reply, data);
    LoopbackTerminal::sendAll(fd, tcp ? proto::FrameTcp(payload) : payload);
}

// Reads TCP frames, checking that no read ever gives the end of one frame together with bytes
// of the next: a client that takes one frame per read gets every frame.
struct FrameByRead {
    int fd;
    QByteArray pending;
    bool next(proto::Packet& packet) {
        for (int reads = 0; reads < 20; ++reads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const QByteArray bytes = receiveOnce(fd);
            if (bytes.isEmpty() || bytes == "closed")
                return false;
            pending += bytes;
            quint32 length = 0;
            if (!proto::IsTcpHeader(pending, length) ||
                pending.size() < proto::kTcpHeaderSize + qsizetype(length))
                continue;
            EXPECT_EQ(pending.size(), proto::kTcpHeaderSize + qsizetype(length))
                << "a read ran into the next frame";
            const bool ok =
                proto::DecodePayload(pending.mid(proto::kTcpHeaderSize, length), packet);
            pending.clear();
            return ok;
        }
        return false;
    }
};

} // namespace

// On TCP: a piece of a bulk read is PrepareData, the piece in one Data frame and AckOk, each
// reaching a slow reader in a read of its own even when the pieces were asked for at once. On
// UDP the older whole-log request is answered with PrepareData and the log in Data packets.
TEST(NetworkTest, EmulatorSendsTheFramesOfABulkReadAsATerminalDoes) {
    SimFolder sim;
    const QStringList lines = GeneratedRecords(5000, 50);
    sim.addDevice("dev", lines);
    QByteArray log;
    for (const QString& l : lines) {
        LogRecord r;
        ParseRecordLine(l, r);
        log += proto::EncodeRecord(r, quint16(log.size() / proto::kLongRecord + 1),
                                   proto::kLongRecord);
    }
    QByteArray length;
    proto::AppendU32(length, quint32(log.size()));
    log.prepend(length);
    EmulatorProcess emulator(sim.path("dev"));

    const int tcp = connectedSocket(SOCK_STREAM, emulator.port());
    ASSERT_GE(tcp, 0);
    FrameByRead reader{tcp, {}};
    proto::Packet p;
    sendPacket(tcp, true, proto::Connect, 0, 0);
    ASSERT_TRUE(reader.next(p));
    const quint16 session = p.session;
    QByteArray bulk = QByteArray::fromHex("010d00");
    bulk += QByteArray(8, '\0');
    sendPacket(tcp, true, proto::DataWrrq, session, 1, bulk);
    ASSERT_TRUE(reader.next(p));
    EXPECT_EQ(p.command, proto::AckOk);
    EXPECT_EQ(proto::ReadU32(p.data, 1), quint32(log.size()));
    const quint32 piece = 65472;
    QByteArray asks;
    for (quint16 i = 0; i < 2; ++i) {
        QByteArray ask;
        proto::AppendU32(ask, i * piece);
        proto::AppendU32(ask, piece);
        asks += proto::FrameTcp(proto::EncodePayload(proto::DataReady, session, 2 + i, ask));
    }
    LoopbackTerminal::sendAll(tcp, asks);
    QByteArray read;
    for (quint16 i = 0; i < 2; ++i) {
        const quint16 expected[] = {proto::PrepareData, proto::Data, proto::AckOk};
        for (quint16 command : expected) {
            ASSERT_TRUE(reader.next(p)) << command;
            EXPECT_EQ(p.command, command);
            EXPECT_EQ(p.session, session);
            EXPECT_EQ(p.reply, 2 + i);
            if (command == proto::PrepareData) {
                EXPECT_EQ(proto::ReadU32(p.data, 0), piece);
            }
            if (command == proto::Data)
                read += p.data;
        }
    }
    EXPECT_EQ(read, log.left(2 * piece));
    ::close(tcp);

    const int udp = connectedSocket(SOCK_DGRAM, emulator.port());
    ASSERT_GE(udp, 0);
    sendPacket(udp, false, proto::Connect, 0, 0);
    ASSERT_TRUE(proto::DecodePayload(receiveOnce(udp), p));
    sendPacket(udp, false, proto::AttLogRrq, p.session, 1);
    ASSERT_TRUE(proto::DecodePayload(receiveOnce(udp), p));
    EXPECT_EQ(p.command, proto::PrepareData);
    EXPECT_EQ(proto::ReadU32(p.data, 0), quint32(log.size()));
    read.clear();
    while (read.size() < log.size()) {
        const QByteArray datagram = receiveOnce(udp);
        ASSERT_TRUE(proto::DecodePayload(datagram, p)) << "after " << read.size() << " bytes";
        EXPECT_EQ(p.command, proto::Data);
        EXPECT_LE(p.data.size(), 1024);
        read += p.data;
    }
    EXPECT_EQ(read, log);
    ::close(udp);
}

TEST(NetworkTest, EmulatorDropsAConnectionWhoseFrameWouldNeverEnd) {
    SimFolder sim;
    sim.addDevice("dev", {Record("6", 1, 0, "2024-03-05 08:05:00")});
    EmulatorProcess emulator(sim.path("dev"));
    const int fd = connectedSocket(SOCK_STREAM, emulator.port());
    ASSERT_GE(fd, 0);
    LoopbackTerminal::sendAll(fd, QByteArray::fromHex("5050827dffffff7f") +
                                      QByteArray(64 * 1024, '\x11'));
    EXPECT_EQ(receiveOnce(fd), "closed") << "0x7FFFFFFF bytes announced";
    ::close(fd);
    NetworkTerminal t(kTimeoutMs);
    EXPECT_TRUE(t.connectNetwork("127.0.0.1", emulator.port())) << "the emulator serves on";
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
        OutputFiles{sim.home(), false, QDate(2024, 3, 6)}, {});
    EXPECT_EQ(r.reached, 2);
    EXPECT_EQ(withoutAddress(r.lines), withoutAddress(direct));
    EXPECT_EQ(r.lines.size(), 701);
}

TEST(NetworkTest, EnrollmentRoundTripBetweenTwoEmulators) {
    SimFolder sim;
    sim.addDevice("a", {});
    sim.addDevice("b", {});
    // In the order "send all" writes them (by number), so that the folders compare equal.
    // Every authority, an enabled and a disabled one among them.
    sim.writeFile("a/users.txt", "1\tAyşe\t123\t3\t1\t555\tTVNTUzIx\t\n"
                                 "7\tZeki\t9\t1\t1\t81\tAAECAwQF\t\n"
                                 "0012\tMehmet\t\t2\t0\t\t\t\n"
                                 "0015\tNur\t\t0\t1\t\t\t\n");
    EmulatorProcess a(sim.path("a")), b(sim.path("b"));
    const QString ini = sim.path("enroll.ini");
    QString error;
    {
        NetworkTerminal t(5000);
        ASSERT_TRUE(t.connectNetwork("127.0.0.1", a.port()));
        int count = 0;
        ASSERT_TRUE(Enrollment(t, 1, ini).takeAll({}, count, &error)) << error.toStdString();
        EXPECT_EQ(count, 4);
        IniFile taken(ini);
        ASSERT_TRUE(taken.load());
        const std::pair<int, int> authorities[] = {{1, 3}, {7, 1}, {12, 2}, {15, 0}};
        for (const auto& [number, authority] : authorities)
            EXPECT_EQ(taken.intValue(Enrollment::sectionOf(number), "Privilege", -1), authority)
                << number;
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
    sim.writeFile("dev/users.txt", "6\tAyşe\t\t3\t1\t\t\t\n7\tZeki\t\t2\t1\t\t\t\n");
    sim.writeFile("dev/clock.txt", "-86400\n");
    EmulatorProcess emulator(sim.path("dev"));
    NetworkTerminal t(5000);
    ASSERT_TRUE(t.connectNetwork("127.0.0.1", emulator.port()));

    DeviceClock c;
    const RunDays run;
    ASSERT_TRUE(t.readClock(1, c));
    const QDate read(c.year, c.month, c.day);
    EXPECT_EQ(read, run.expected([](const QDate& d) { return d.addDays(-1); }, read));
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
    EXPECT_EQ(u.privilege, 2);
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

namespace {

// How a transfer reaches a device folder: directly, or through an emulator serving it in the
// long or the short record layout.
enum class Path { Folder, Network, ShortRecords };

struct Reached {
    std::unique_ptr<EmulatorProcess> emulator;
    TerminalRow row;
};

Reached reach(Path path, const SimFolder& sim, const QString& name, const QString& type) {
    Reached d;
    if (path == Path::Folder) {
        d.row = {0, name, "1", "ethernet", "", "", "sim:" + name, "", "0", type};
        return d;
    }
    d.emulator = std::make_unique<EmulatorProcess>(
        sim.path(name),
        path == Path::ShortRecords ? QStringList{"--short-records"} : QStringList{});
    d.row = networkDevice(name, d.emulator->port(), type);
    return d;
}

struct Transferred {
    QStringList lines;
    QString error; // what names a record or device that was not transferred
};

// One transfer of the device with erasing on, alone or as a bulk run.
Transferred transferOnce(const SimFolder& sim, const TerminalRow& row, bool bulk) {
    CollectorControl control(sim.home());
    control.setNetworkTimeout(5000);
    CollectorOptions options;
    options.clearAfterRead = true;
    const OutputFiles out{sim.home(), false, QDate(2024, 3, 20)};
    if (bulk) {
        const BulkResult r = TransferAll(control, {row}, options, out, {});
        EXPECT_EQ(r.reached, 1);
        EXPECT_EQ(r.unread, r.deviceErrors.size());
        return {r.lines, r.deviceErrors.join('\n')};
    }
    if (ConnectDevice(control, row) != ConnectResult::Connected)
        return {{}, "not connected"};
    int machine = 1;
    const SingleTransferResult r =
        TransferSingle(control, machine, row.cihazTipi, options, out, {});
    return {r.fetch.lines, r.fetch.conversionError};
}

const char* pathName(Path p) {
    return p == Path::Folder ? "folder" : p == Path::Network ? "network" : "short records";
}

} // namespace

// A record whose user number the device cannot deliver as a number (or that is no number)
// is named with its place, and the whole log stays on the device with nothing written, on
// every path and for both device types.
TEST(LogPathTest, ARecordThatCannotBeConvertedKeepsTheWholeLog) {
    struct Case {
        Path path;
        QString type;
        QString user;
    } cases[] = {
        {Path::Folder, "ZKSoftware", "A17"},
        {Path::Folder, "ZKSoftware", "99999999999"},
        {Path::Folder, "SUPERPASS", "A17"},
        {Path::Folder, "SUPERPASS", "99999999999"},
        {Path::Network, "ZKSoftware", "A17"},
        {Path::Network, "ZKSoftware", "99999999999"},
        {Path::Network, "SUPERPASS", "A17"},
        {Path::Network, "SUPERPASS", "99999999999"},
        {Path::ShortRecords, "ZKSoftware", "3000000000"},
        {Path::ShortRecords, "SUPERPASS", "3000000000"},
    };
    for (const Case& c : cases)
        for (bool bulk : {false, true}) {
            SCOPED_TRACE(std::string(pathName(c.path)) + " " + c.type.toStdString() + " " +
                         c.user.toStdString() + (bulk ? " bulk" : " single"));
            SimFolder sim;
            const QStringList records{Record("17", 1, 0, "2024-03-05 08:05:00"),
                                      Record(c.user, 1, 0, "2024-03-05 08:06:00"),
                                      Record("18", 1, 0, "2024-03-05 08:07:00"),
                                      Record("19", 2, 0, "2024-03-05 17:00:00")};
            sim.addDevice("dev", records);
            const Reached d = reach(c.path, sim, "dev", c.type);
            const Transferred t = transferOnce(sim, d.row, bulk);
            EXPECT_TRUE(t.lines.isEmpty()) << t.lines.join('\n').toStdString();
            EXPECT_TRUE(t.error.contains("2. kayıt (kullanıcı \"" + c.user + "\", 05.03.2024"))
                << t.error.toStdString();
            if (bulk) {
                EXPECT_TRUE(t.error.startsWith("dev (" + d.row.ip + "): "))
                    << t.error.toStdString();
            }
            EXPECT_EQ(sim.readFile("dev/records.txt"), records.join('\n') + '\n');
            EXPECT_FALSE(sim.exists("veri.txt"));
            EXPECT_FALSE(sim.exists("dev/disabled"));
        }
}

// Punches made while the log is read are taken by the device only once it is enabled again,
// after the erase, on every path: the next transfer delivers them.
TEST(LogPathTest, PunchesMadeDuringTheReadAreNotErased) {
    for (Path path : {Path::Folder, Path::Network})
        for (const QString type : {"ZKSoftware", "SUPERPASS"})
            for (bool bulk : {false, true}) {
                SCOPED_TRACE(std::string(pathName(path)) + " " + type.toStdString() +
                             (bulk ? " bulk" : " single"));
                SimFolder sim;
                sim.addDevice("dev", {Record("17", 1, 0, "2024-03-05 08:05:00"),
                                      Record("17", 2, 0, "2024-03-05 17:00:00")});
                const QString punch = Record("18", 1, 0, "2024-03-05 17:01:00");
                sim.writeFile("dev/punches.txt", punch + '\n');
                const Reached d = reach(path, sim, "dev", type);
                const Transferred first = transferOnce(sim, d.row, bulk);
                EXPECT_EQ(withoutAddress(first.lines),
                          QStringList({"00017 05/03/2024 08:05 01 00 01",
                                       "00017 05/03/2024 17:00 01 00 02"}));
                EXPECT_EQ(sim.readFile("dev/records.txt"), punch + '\n');
                const Transferred second = transferOnce(sim, d.row, bulk);
                EXPECT_EQ(withoutAddress(second.lines),
                          QStringList({"00018 05/03/2024 17:01 01 00 01"}));
                EXPECT_EQ(sim.readFile("dev/records.txt"), "");
                EXPECT_FALSE(sim.exists("dev/disabled"));
            }
}
