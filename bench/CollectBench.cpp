// Times `dorvane-cli collect` end to end — ten simulated terminals (five of sbx-collector, five of
// zk-collector) with 10,000 records each, read by the collectors and imported through the
// private server — against `dorvane-cli import` of the same lines alone into a second, equal
// database in the same run. Goal: collect at most 3 times the import.
#include "ImportFixture.h"
#include "SimFolder.h"
#include "SimHome.h"

#include "common/IniFile.h"
#include "support/CliRun.h"
#include "support/PrivateServerScope.h"
#include "terminals/TerminalTypes.h"
#include "zk-collector/TerminalStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace terminals;

namespace {

constexpr int kDevicesPerCollector = 5;
constexpr int kPersonsPerDevice = 100;

TerminalType layout(const QString& name, bool sbx, const QString& exePath, const QString& file) {
    TerminalType t = sbx ? SbxLineType(name) : ZkBulkLineType(name);
    t.programPath = exePath;
    t.transactionFile = file;
    return t;
}

void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

// A device's records: its persons' entries and exits on as many days as make `records`.
QByteArray deviceRecords(int device, int records, bool sbx) {
    QByteArray out;
    for (int i = 0; i < records / 2; ++i) {
        const int user = device * kPersonsPerDevice + i % kPersonsPerDevice + 1;
        const QString day = QDate(2024, 1, 1).addDays(i / kPersonsPerDevice).toString("yyyy-MM-dd");
        const QString in = day + QString::asprintf(" 08:%02d:00", user % 60);
        const QString out2 = day + QString::asprintf(" 17:%02d:00", user % 60);
        out += (sbx ? Record(user, 1, in) + '\n' + Record(user, 5 * 256 + 1, out2)
                    : Record(QString::number(user), 1, 0, in) + '\n' +
                          Record(QString::number(user), 2, 0, out2))
                   .toUtf8() +
               '\n';
    }
    return out;
}

void prepare(ImportFixture& f, const QList<TerminalType>& types) {
    for (const TerminalType& t : types)
        TerminalTypes(f.dm()).add(t);
    f.addGroup(1, "");
    for (int p = 1; p <= 2 * kDevicesPerCollector * kPersonsPerDevice + kPersonsPerDevice; ++p)
        f.addPerson(QString::asprintf("%05d", p), 1);
    const QString settings = f.folder() + "/Data/Settings.ini";
    IniFile::write(settings, "Options", "Key", "-1");
    IniFile::write(settings, "Database", "Path", f.path());
}

double timed(const QString& what, const QStringList& args, ImportFixture& f) {
    QElapsedTimer t;
    t.start();
    const CliRun r = RunCli(DORVANE_CLI, args, f.folder());
    const double seconds = t.elapsed() / 1000.0;
    const QString last = r.out.trimmed().section('\n', -1);
    std::printf("%s: exit %d, %.2f s — %s\n", qPrintable(what), r.code, seconds, qPrintable(last));
    if (r.code != 0)
        std::fprintf(stderr, "%s\n", qPrintable(r.out + r.err));
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? atoi(argv[1]) : 10000;
    SharedTestDatabases shared;
    // Short paths: a terminal type's program path holds at most 75 characters.
    QTemporaryDir dir(QDir::tempPath() + "/dcb-XXXXXX");
    const QDir root(dir.path());
    root.mkpath("bin");
    QFile::link(SBX_COLLECTOR, root.filePath("bin/sbx-collector"));
    QFile::link(ZK_COLLECTOR, root.filePath("bin/zk-collector"));

    QByteArray sbxList = QByteArray(SimHome::kDeviceHeader) + "\r\n";
    root.mkpath("z");
    zk::TerminalStore store;
    if (!store.open(root.filePath("z/Data.db")))
        return 1;
    write(root.filePath("z/Settings.ini"), "[Options]\r\nveriDosya2=0\r\nVeriSil=1\r\n");
    for (int d = 0; d < kDevicesPerCollector; ++d) {
        write(root.filePath(QString("s/d%1/records.txt").arg(d)), deviceRecords(d, records, true));
        sbxList +=
            DeviceRow(d + 1, QString("S%1").arg(d), QString("sim:d%1").arg(d)).toUtf8() + "\r\n";
        const int zd = d + kDevicesPerCollector;
        write(root.filePath(QString("z/d%1/records.txt").arg(zd)),
              deviceRecords(zd, records, false));
        store.add({0, QString("Z%1").arg(zd), "1", "ethernet", "1", "9600",
                   QString("sim:d%1").arg(zd), "4370", "0", "SUPERPASS"});
    }
    write(root.filePath("s/Cihazlar.Dat"), sbxList);
    const auto exe = [&](const char* c, const char* home) {
        return root.filePath("bin/") + c + " --home " + root.filePath(home);
    };
    const QList<TerminalType> types = {
        layout("SBX", true, exe("sbx-collector", "s"), root.filePath("s/Hareketler.txt")),
        layout("ZK", false, exe("zk-collector", "z"), root.filePath("z/veri.txt"))};

    ImportFixture collected;
    prepare(collected, types);
    const double collect =
        timed("collect (10 terminals, read + import)", {"collect", "--user", "ADMIN"}, collected);

    // The same lines, as the collectors wrote them into their backups, imported alone.
    const QString sbxLines =
        root.filePath("s/Backup/" + QDate::currentDate().toString("yyyy-MM-dd") + ".txt");
    const QString zkLines =
        root.filePath("z/yedek_zk-collector/" + QDate::currentDate().toString("MMyyyy") + ".txt");
    ImportFixture alone;
    prepare(alone, types);
    const double import =
        timed("import SBX", {"import", "--user", "ADMIN", "--type", "SBX", "--file", sbxLines},
              alone) +
        timed("import ZK", {"import", "--user", "ADMIN", "--type", "ZK", "--file", zkLines}, alone);
    std::printf("records: %d in %d terminals\n", records * 2 * kDevicesPerCollector,
                2 * kDevicesPerCollector);
    std::printf("pairs: collect %lld, import alone %lld\n", qlonglong(collected.pairs().size()),
                qlonglong(alone.pairs().size()));
    std::printf("ratio collect / import: %.2f\n", collect / import);
    return 0;
}
