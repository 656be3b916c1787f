// Reading a large record log from one terminal emulator over loopback: 100,000 records by
// default, compared with reading the same folder directly.
#include "EmulatorProcess.h"
#include "SimFolder.h"

#include "zk-collector/NetworkTerminal.h"
#include "zk-collector/SimulatedTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

int readAll(zk::TerminalControl& t) {
    int n = 0;
    zk::LogRecord r;
    if (t.readLog(1))
        while (t.nextTextRecord(1, r))
            ++n;
    return n;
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
    t.restart();
    zk::NetworkTerminal network(10000);
    if (!network.connectNetwork("127.0.0.1", emulator.port())) {
        std::printf("emulator not reachable\n");
        return 1;
    }
    const int overNetwork = readAll(network);
    const double networkSeconds = t.elapsed() / 1000.0;
    std::printf("%d records over loopback TCP in %.3f s; the same folder read directly %.3f s\n",
                overNetwork, networkSeconds, directSeconds);
    return overNetwork == count && direct == count ? 0 : 1;
}
