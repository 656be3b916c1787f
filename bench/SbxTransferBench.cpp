// A simulated device holding N records is read by the collector's transfer and appended to a
// transaction file that already holds M lines. Prints the time of the transfer and, measured
// in the same run, of a plain append of the same number of lines to a file, and their ratio.
#include "sbx-collector/TDataModul.h"
#include "sbx-collector/Transfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

QByteArray existingLines(int count) {
    QByteArray out;
    out.reserve(qsizetype(count) * 36);
    for (int i = 0; i < count; ++i)
        out += QString::asprintf("001,%06d,1,2024/01/01,08:00:00,1\r\n", i % 1000000).toLatin1();
    return out;
}

QByteArray deviceRecords(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QString::asprintf("%d\t%d\t2024-%02d-%02d %02d:%02d:%02d\n", i % 5000 + 1,
                                 (i % 2) * 1280 + 1, i % 12 + 1, i % 28 + 1, i % 24, i % 60, i % 60)
                   .toLatin1();
    return out;
}

double plainAppendMs(const QString& path, int count) {
    const QByteArray lines = existingLines(count);
    QElapsedTimer t;
    t.start();
    QFile f(path);
    f.open(QIODevice::Append);
    f.write(lines);
    f.flush();
    ::fdatasync(f.handle());
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int existing = argc > 2 ? std::atoi(argv[2]) : 1000000;
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    QDir(home).mkpath("dev");
    writeFile(home + "dev/records.txt", deviceRecords(records));
    writeFile(home + "Cihazlar.Dat",
              "CihazNo\tCihazAdi\tMakineNo\tBaglantiTipi\tIPAdres\tIsaret\r\n"
              "7\tKapi\t1\t1\tsim:dev\t1\r\n");
    writeFile(home + "Hareketler.txt", existingLines(existing));
    writeFile(home + "plain.txt", existingLines(existing));

    sbx::TDataModul dm(home);
    QString error;
    if (!dm.startUp(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    sbx::TerminalControl control(dm.programFolder());
    sbx::Transfer transfer(dm, control);
    QElapsedTimer t;
    t.start();
    const sbx::TransferResult r = transfer.run({});
    const double transferMs = double(t.nsecsElapsed()) / 1e6;
    const double plainMs = plainAppendMs(home + "plain.txt", records);
    if (r.devices.size() != 1 || r.devices[0].written != records) {
        std::fprintf(stderr, "unexpected result\n");
        return 1;
    }
    std::printf("%d records onto %d lines: transfer %.0f ms, plain append %.0f ms, ratio %.1f\n",
                records, existing, transferMs, plainMs, transferMs / plainMs);
    return 0;
}
