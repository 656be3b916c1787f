// The terminal emulator read by clients of the terminals' network protocol that others wrote
// (npm packages installed by scripts/install-zk-test-peers.sh): they must deliver what the
// folder holds, and users they write must arrive with the authority they meant.
#include "EmulatorProcess.h"
#include "SimFolder.h"

#include "zk-collector/NetworkTerminal.h"
#include "zk-collector/SimulatedTerminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

using namespace zk;

namespace {

const QString kPeers = ZK_PEERS_DIR;
// The permission byte a terminal writes for the authorities 0-3 of an enabled user; a disabled
// user's has bit 0 set as well.
constexpr int kTerminalByte[] = {0, 2, 6, 14};

QString node() {
    return QStandardPaths::findExecutable("node");
}

// Why the clients cannot be used (empty when they can), and whether that is a failure.
QString unusable(bool& failure) {
    QFile f(kPeers + "/status");
    f.open(QIODevice::ReadOnly);
    const QString status = QString::fromUtf8(f.readAll()).trimmed();
    failure = false;
    if (status == "unreachable")
        return "the npm registry cannot be reached, so the third-party clients are not installed";
    failure = qEnvironmentVariable("CI") == "true";
    if (node().isEmpty() || status == "no-npm")
        return "node or npm is not installed (scripts/install-deps.sh installs them)";
    for (const char* package : {"node-zklib", "zkteco-js", "zklib"})
        if (status != "ok" || !QFile::exists(kPeers + "/node_modules/" + package + "/package.json"))
            return "the third-party clients are not installed in " + kPeers +
                   " (scripts/install-zk-test-peers.sh)";
    return {};
}

// What the client delivered (peer.js); a failed or overlong run fails the test.
QJsonObject runPeer(const QString& client, const QString& operation, quint16 port,
                    const QString& input = {}) {
    QTemporaryDir dir;
    const QString output = dir.filePath("out.json");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NODE_PATH", kPeers + "/node_modules");
    env.insert("TZ", "UTC");
    env.insert("PEER_LIMIT_MS", "120000");
    p.setProcessEnvironment(env);
    QStringList arguments{ZK_PEER_SCRIPT, client, operation, QString::number(port), output};
    if (!input.isEmpty())
        arguments << input;
    p.start(node(), arguments);
    const bool finished = p.waitForFinished(300000);
    if (!finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << client.toStdString() << ' ' << operation.toStdString() << ": "
        << p.readAllStandardError().toStdString();
    QFile f(output);
    f.open(QIODevice::ReadOnly);
    const QJsonObject result = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_TRUE(result.value("err").isNull()) << result.value("err").toString().toStdString();
    return result;
}

// Lists of many lines compared with a short message: the sizes and the first difference.
void expectSameLines(const QStringList& got, const QStringList& expected) {
    EXPECT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
        if (got[i] != expected[i]) {
            ADD_FAILURE() << "line " << i << ": " << got[i].toStdString() << " instead of "
                          << expected[i].toStdString();
            return;
        }
}

QString jsonLine(const QJsonArray& a) {
    QStringList fields;
    for (const QJsonValue& v : a)
        if (!v.isNull())
            fields << (v.isString() ? v.toString() : QString::number(v.toDouble(), 'f', 0));
    return fields.join('|');
}

QStringList jsonLines(const QJsonObject& result, const char* key) {
    QStringList lines;
    for (const QJsonValue& v : result.value(key).toArray())
        lines << jsonLine(v.toArray());
    return lines;
}

// A record as the clients deliver it: user number, time, and the two status values where the
// client delivers them.
QStringList expectedRecords(const QStringList& records, bool statuses) {
    QStringList out;
    for (const QString& line : records) {
        LogRecord r;
        ParseRecordLine(line, r);
        QStringList fields{r.user, line.section('\t', 3)};
        if (statuses)
            fields << QString::number(r.status1) << QString::number(r.status2);
        out << fields.join('|');
    }
    return out;
}

// `count` users with every authority, enabled and disabled ones, with and without password
// and card: users.txt lines, and the lines the clients must deliver (serial, permission byte,
// password, name, card, number).
struct Users {
    QString file;
    QStringList expected;
};

Users generatedUsers(int count) {
    Users u;
    for (int i = 0; i < count; ++i) {
        const int authority = i % 4;
        const bool enabled = i % 5 != 0;
        const QString number = QString::number(i + 1), name = QString("Kisi %1").arg(i + 1);
        const QString password = i % 3 == 0 ? QString() : QString::number(1000 + i);
        const QString card = i % 7 == 0 ? QString() : QString::number(100000 + i);
        u.file +=
            QStringList{number, name, password, QString::number(authority), enabled ? "1" : "0",
                        card,   "",   ""}
                .join('\t') +
            '\n';
        const int byte = kTerminalByte[authority] | (enabled ? 0 : 1);
        u.expected << QStringList{QString::number(i + 1),
                                  QString::number(byte),
                                  password,
                                  name,
                                  card.isEmpty() ? "0" : card,
                                  number}
                          .join('|');
    }
    return u;
}

class PeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim = new SimFolder;
        records = GeneratedRecords(100000, 3000);
        sim->addDevice("dev", records);
        users = generatedUsers(3000);
        sim->writeFile("dev/users.txt", users.file);
    }
    static void TearDownTestSuite() {
        delete sim;
        sim = nullptr;
    }

    static SimFolder* sim;
    static QStringList records;
    static Users users;
};

SimFolder* PeerTest::sim = nullptr;
QStringList PeerTest::records;
Users PeerTest::users;

} // namespace

TEST_F(PeerTest, NodeZklibReadsTheLargeLogAndEveryUser) {
    EmulatorProcess emulator(sim->path("dev"));
    ASSERT_NE(emulator.port(), 0);
    expectSameLines(jsonLines(runPeer("node-zklib", "log", emulator.port()), "records"),
                    expectedRecords(records, false));
    expectSameLines(jsonLines(runPeer("node-zklib", "users", emulator.port()), "users"),
                    users.expected);
}

TEST_F(PeerTest, ZktecoJsReadsTheLargeLogAndEveryUser) {
    EmulatorProcess emulator(sim->path("dev"));
    ASSERT_NE(emulator.port(), 0);
    expectSameLines(jsonLines(runPeer("zkteco-js", "log", emulator.port()), "records"),
                    expectedRecords(records, true));
    expectSameLines(jsonLines(runPeer("zkteco-js", "users", emulator.port()), "users"),
                    users.expected);
}

// Users written by the other client with the permission bytes of the four authorities arrive
// with those authorities, in the folder and through the collector's own link.
TEST_F(PeerTest, UsersWrittenByZktecoJsArriveWithTheirAuthority) {
    SimFolder target;
    target.addDevice("dev", {});
    EmulatorProcess emulator(target.path("dev"));
    ASSERT_NE(emulator.port(), 0);
    QJsonArray written;
    for (int authority = 0; authority < 4; ++authority)
        written.append(QJsonArray{authority + 1, QString::number(20 + authority),
                                  QString("Yazilan %1").arg(authority), "",
                                  kTerminalByte[authority], 0});
    runPeer("zkteco-js", "setusers", emulator.port(),
            QString::fromUtf8(QJsonDocument(written).toJson(QJsonDocument::Compact)));
    QStringList folder;
    for (const QString& line : target.readFile("dev/users.txt").split('\n', Qt::SkipEmptyParts))
        folder << line.section('\t', 0, 0) + '|' + line.section('\t', 3, 3);
    EXPECT_EQ(folder, QStringList({"20|0", "21|1", "22|2", "23|3"}));
    NetworkTerminal t(5000);
    ASSERT_TRUE(t.connectNetwork("127.0.0.1", emulator.port()));
    ASSERT_TRUE(t.readAllUsers(1));
    QStringList read;
    UserInfo u;
    while (t.nextUser(1, u))
        read << u.number + '|' + QString::number(u.privilege);
    EXPECT_EQ(read, folder);
}

// The older client reads over UDP with the whole-log request; its user read takes the serial
// as a big-endian number one byte early, which is exact only for serials below 256.
TEST_F(PeerTest, ZklibReadsTheLogAndUsersOverUdp) {
    SimFolder small;
    const QStringList log = GeneratedRecords(10000, 300);
    small.addDevice("dev", log);
    const Users few = generatedUsers(8);
    small.writeFile("dev/users.txt", few.file);
    EmulatorProcess emulator(small.path("dev"), {"--udp-only"});
    ASSERT_NE(emulator.port(), 0);
    expectSameLines(jsonLines(runPeer("zklib", "log", emulator.port()), "records"),
                    expectedRecords(log, true));
    expectSameLines(jsonLines(runPeer("zklib", "users", emulator.port()), "users"), few.expected);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool failure = false;
    const QString reason = unusable(failure);
    if (!reason.isEmpty()) {
        std::printf("%s: %s\n", failure ? "FAILED" : "skipped", qPrintable(reason));
        return failure ? 1 : 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
