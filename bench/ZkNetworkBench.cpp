// Reading a large record log from one terminal emulator over loopback (100,000 records by
// default): the collector's network link and node-zklib, a client of the terminals' protocol
// that others wrote, side by side on the same emulator in interleaved rounds; the same folder
// read directly for reference.
#include "EmulatorProcess.h"
#include "SimFolder.h"

#include "zk-collector/NetworkTerminal.h"
#include "zk-collector/SimulatedTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 5;

int readAll(zk::TerminalControl& t) {
    int n = 0;
    zk::LogRecord r;
    if (t.readLog(1))
        while (t.nextTextRecord(1, r))
            ++n;
    return n;
}

// Seconds the collector takes from connect to the last record; -1 when it read another count.
double collectorRound(quint16 port, int count) {
    QElapsedTimer t;
    t.start();
    zk::NetworkTerminal network(10000);
    if (!network.connectNetwork("127.0.0.1", port) || readAll(network) != count)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

// Seconds node-zklib takes from connect to the last record (measured inside node, without its
// start); -1 when it failed or read another count.
double nodeZklibRound(quint16 port, int count) {
    QTemporaryDir dir;
    const QString output = dir.filePath("out.json");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NODE_PATH", QString(ZK_PEERS_DIR) + "/node_modules");
    p.setProcessEnvironment(env);
    p.start(QStandardPaths::findExecutable("node"),
            {ZK_PEER_SCRIPT, "node-zklib", "log", QString::number(port), output});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    QFile f(output);
    f.open(QIODevice::ReadOnly);
    const QJsonObject result = QJsonDocument::fromJson(f.readAll()).object();
    if (!result.value("err").isNull() || result.value("records").toArray().size() != count)
        return -1;
    return result.value("seconds").toDouble();
}

bool haveNodeZklib() {
    return !QStandardPaths::findExecutable("node").isEmpty() &&
           QFile::exists(QString(ZK_PEERS_DIR) + "/node_modules/node-zklib/package.json");
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 100000;
    SimFolder sim;
    sim.addDevice("dev", GeneratedRecords(count, 500));

    QElapsedTimer t;
    t.start();
    zk::SimulatedTerminal folder(sim.path("dev"));
    folder.open(0);
    const int direct = readAll(folder);
    const double directSeconds = t.elapsed() / 1000.0;

    EmulatorProcess emulator(sim.path("dev"));
    const bool withNode = haveNodeZklib();
    QList<double> collector, node;
    for (int round = 0; round < kRounds; ++round) {
        collector << collectorRound(emulator.port(), count);
        if (withNode)
            node << nodeZklibRound(emulator.port(), count);
    }
    const bool failed = direct != count || std::count(collector.begin(), collector.end(), -1) ||
                        std::count(node.begin(), node.end(), -1);
    for (int round = 0; round < kRounds; ++round)
        std::printf("round %d: collector %.3f s%s\n", round + 1, collector[round],
                    withNode ? qPrintable(QString(", node-zklib %1 s").arg(node[round], 0, 'f', 3))
                             : "");
    std::printf("%d records over loopback TCP from the emulator, median of %d rounds: collector "
                "%.3f s",
                count, kRounds, median(collector));
    if (withNode)
        std::printf(", node-zklib %.3f s, collector / node-zklib = %.2f", median(node),
                    median(collector) / median(node));
    else
        std::printf(" (node-zklib not installed: scripts/install-zk-test-peers.sh)");
    std::printf("; the same folder read directly %.3f s\n", directSeconds);
    return failed ? 1 : 0;
}
