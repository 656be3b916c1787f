#pragma once

#include "zk-collector/TerminalControl.h"
#include "zk-collector/TerminalStore.h"

#include <QDate>
#include <QStringList>

#include <functional>

namespace zk {

// The two tick boxes of the main window, kept in Settings.ini [Options].
struct CollectorOptions {
    bool secondFile = false;     // veriDosya2: also write veri2.txt
    bool clearAfterRead = false; // VeriSil: erase the device's records after a good read
};
CollectorOptions LoadOptions(const QString& programFolder);
bool SaveOptions(const QString& programFolder, const CollectorOptions& options,
                 QString* error = nullptr);

// The line of one record: user (at least 5 digits), date, time, machine number, second and
// first status value; a bulk line adds a blank and the device's address.
QString TransactionLine(int user, const LogRecord& record, int machine);
QString BulkTransactionLine(int user, const LogRecord& record, int machine, const QString& ip);
// The line of one line of a USB record file, or a null text when the line has no TAB.
QString UsbLine(const QString& fileLine);

// Where the lines of a run go: veri.txt, veri2.txt when asked for, and the monthly backup
// yedek_zk-collector/mmyyyy.txt of `today`. Each file is appended to under its lock and
// flushed to disk before this returns true.
struct OutputFiles {
    QString folder;
    bool secondFile = false;
    QDate today = QDate::currentDate();
};
bool WriteLines(const OutputFiles& out, const QStringList& lines, QString* error = nullptr);

enum class ConnectResult { Connected, Failed, NoComPort };
// Connects as the device row says: communication key and network connect for "ethernet",
// serial connect for "com" (NoComPort when its port is empty), nothing for another type.
ConnectResult ConnectDevice(TerminalControl& control, const TerminalRow& row);

struct TransferObserver {
    std::function<void(const QString&)> line;    // a record's line, as it is built
    std::function<void(const QString&)> log;     // a line of the bulk log
    std::function<void(const QString&)> message; // a message the user must see
    std::function<void()> yield;                 // let the window handle its events
    std::function<bool()> cancelled;             // checked before each device of a bulk run
};

struct FetchResult {
    bool readOk = false;
    int lastError = 0;
    QStringList lines;
    QString conversionError; // a user number that is no number: nothing of the device is used
};
// Reads the record log by the device type ("ZKSoftware": numeric users, "SUPERPASS": text
// users) and builds a line per record; `ip` non-null gives bulk lines. For "ZKSoftware" the
// machine number each record reports replaces `machine`, as the device asks.
FetchResult FetchLines(TerminalControl& control, int& machine, const QString& deviceType,
                       const QString* ip, const TransferObserver& observer);

struct SingleTransferResult {
    FetchResult fetch;
    QString writeError;
    bool clearFailed = false;
    int clearError = 0;
};
// The whole transfer from the connected device: read, write the lines, and only when they are
// on disk erase the device's records (when asked); then enable the device and disconnect.
SingleTransferResult TransferSingle(TerminalControl& control, int& machine,
                                    const QString& deviceType, const CollectorOptions& options,
                                    const OutputFiles& out, const TransferObserver& observer);

struct BulkResult {
    QStringList lines;
    int reached = 0;
    int unreachable = 0; // devices not reached, or whose log could not be read
    bool stoppedAtComDevice = false;
    bool cancelled = false;
    QString writeError; // the run stopped because a file could not be written
};
// Every device in turn. Each device's lines are written before its records are erased and
// before the next device is read, so a stop at any point loses nothing.
BulkResult TransferAll(TerminalControl& control, const QList<TerminalRow>& devices,
                       const CollectorOptions& options, const OutputFiles& out,
                       const TransferObserver& observer);

struct UsbResult {
    int lines = 0;
    QString error;
};
UsbResult ConvertUsbFile(const QString& file, const QString& programFolder,
                         const std::function<void(qsizetype done, qsizetype total)>& progress = {});

} // namespace zk
