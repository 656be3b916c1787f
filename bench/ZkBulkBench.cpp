// Bulk transfer over simulated terminals: 5 devices of 20,000 records each by default,
// compared with writing the same number of lines to a file in one plain append.
#include "SimFolder.h"

#include "zk-collector/CollectorControl.h"
#include "zk-collector/LogTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int devices = argc > 1 ? atoi(argv[1]) : 5;
    const int perDevice = argc > 2 ? atoi(argv[2]) : 20000;
    SimFolder sim;
    QList<zk::TerminalRow> rows;
    const QStringList records = GeneratedRecords(perDevice, 300);
    for (int i = 1; i <= devices; ++i) {
        const QString name = QStringLiteral("dev%1").arg(i);
        sim.addDevice(name, records);
        rows << zk::TerminalRow{
            0,      name,          "1",    "ethernet", "1",
            "9600", "sim:" + name, "4370", "0",        i % 2 ? "ZKSoftware" : "SUPERPASS"};
    }
    zk::CollectorControl control(sim.home());
    zk::CollectorOptions options;
    options.clearAfterRead = true;
    options.secondFile = true;
    zk::OutputFiles out;
    out.folder = sim.home();
    out.secondFile = true;
    QElapsedTimer t;
    t.start();
    const zk::BulkResult r = zk::TransferAll(control, rows, options, out, {});
    const double bulk = t.elapsed() / 1000.0;

    t.restart();
    QFile plain(sim.path("plain.txt"));
    plain.open(QIODevice::WriteOnly);
    QByteArray bytes;
    for (const QString& l : r.lines)
        bytes += l.toLatin1() + "\r\n";
    plain.write(bytes);
    plain.flush();
    plain.close();
    const double plainWrite = t.elapsed() / 1000.0;
    std::printf("bulk transfer: %d devices x %d records = %lld lines in %.3f s "
                "(3 files, erasing); plain write of the same lines %.3f s\n",
                devices, perDevice, static_cast<long long>(r.lines.size()), bulk, plainWrite);
    return r.lines.size() == qsizetype(devices) * perDevice ? 0 : 1;
}
