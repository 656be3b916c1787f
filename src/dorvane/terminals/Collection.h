#pragma once

#include "core/Settings.h"
#include "db/TDmod.h"
#include "terminals/CollectionRecord.h"
#include "terminals/TransactionImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The unattended collection: for every terminal type whose collector (EXEPATH) and transaction
// file (TRANSFILE) are set, the collector runs without its window for its selected devices,
// then the transaction file is imported with the import engine. What each collector read is
// taken from its exit code and its per-device lines; the records reach the database only
// through the transaction file.
namespace terminals {

enum class CollectorKind { Sbx, Zk };

// The window-less run of a type's collector: the program and arguments of EXEPATH (split as a
// command line, never through a shell) with the collector's headless switch added. None for a
// program that is neither collector: it could open a window and wait for a user.
struct CollectorCommand {
    CollectorKind kind = CollectorKind::Sbx;
    QString program;
    QStringList arguments;
};
std::optional<CollectorCommand> HeadlessCollectorCommand(const QString& exePath);

// One device as the collector's run reports it.
struct DeviceRead {
    QString device;
    bool ok = false;
    int records = -1; // -1: not known
    QString message;  // why it could not be read

    bool operator==(const DeviceRead&) const = default;
};

// sbx-collector: "NAME: STATUS, N kayıt yazıldı" on standard output per device (read when the
// status is "Aktarım Tamamlandı"), "NAME: REASON" on standard error for a failed one.
QList<DeviceRead> SbxDeviceReads(const QString& out, const QString& err);
// zk-collector: "ADDRESS  bağlandı." for a device reached, ">>ADDRESS  ..." for one that could
// not be reached or read; its records are counted among `appended`, the lines the run added
// to the transaction file (each ends with a blank and the device's address).
QList<DeviceRead> ZkDeviceReads(const QString& out, const QByteArray& appended);

struct TypeCollection {
    QString type;
    QString collector;           // the program, for the messages
    int collectorExit = 0;       // exit code; -1 when it did not start, crashed or was stopped
    QString collectorError;      // why it did not run to its end
    QStringList collectorOutput; // its standard output and then its standard error
    QString collectorMessage;    // the last line of its standard error
    QList<DeviceRead> devices;
    bool imported = false;
    QString importError;
    ImportCounters counters;

    bool failed() const;
};

struct CollectionRun {
    QDateTime started, ended;
    QList<TypeCollection> types;
    QStringList skipped; // types whose collector cannot run without a window

    bool failed() const;
};

struct CollectionOptions {
    // The longest a collector may run before it is stopped and counted as failed.
    int collectorTimeoutMs = 60 * 60 * 1000;
};

struct CollectionObserver {
    std::function<void(const QString& line)> line; // a summary line, as soon as it is known
};

class Collection {
public:
    Collection(TDmod& dm, const Settings& settings) : dm(dm), settings(settings) {}

    CollectionRun run(const CollectionOptions& options = {},
                      const CollectionObserver& observer = {});

private:
    TypeCollection collectType(const TerminalType& type, const CollectorCommand& command,
                               const CollectionOptions& options);
    void importFile(const TerminalType& type, TypeCollection& result);

    TDmod& dm;
    const Settings& settings;
};

// The summary lines: one per device, one per type.
QStringList DeviceLines(const TypeCollection& type);
QString TypeLine(const TypeCollection& type);
QString SkippedLine(const QString& type);
QString RunLine(const CollectionRun& run);

// The devices of a run as they are recorded for the main window.
QList<DeviceRecord> DeviceRecords(const CollectionRun& run, const CollectionRecord& before);

} // namespace terminals
