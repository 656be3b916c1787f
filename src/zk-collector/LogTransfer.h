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
// flushed to disk before this returns true; `written` gets the names (relative to the folder)
// of the files that took the lines, also when a later one fails.
struct OutputFiles {
    QString folder;
    bool secondFile = false;
    QDate today = QDate::currentDate();
};
bool WriteLines(const OutputFiles& out, const QStringList& lines, QString* error = nullptr,
                QStringList* written = nullptr);
inline constexpr const char* kMainFile = "veri.txt";
// What a failed write left behind, for the user: which files took the lines.
QString WrittenNote(const QStringList& written, qsizetype lines);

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
    // A record the device could not deliver or whose user number is no number, by its place
    // in the log: nothing of the device is used and its log is kept.
    QString conversionError;
};
// Disables the device (it takes no punch until the caller enables it again, once the log is
// erased or kept), reads the record log by the device type ("ZKSoftware": numeric users,
// "SUPERPASS": text users) and builds a line per record; `ip` non-null gives bulk lines. For
// "ZKSoftware" the machine number each record reports replaces `machine`, as the device asks.
FetchResult FetchLines(TerminalControl& control, int& machine, const QString& deviceType,
                       const QString* ip, const TransferObserver& observer);
// The device as messages name it: its name and address.
QString DeviceLabel(const TerminalRow& row);

struct SingleTransferResult {
    FetchResult fetch;
    QString writeError;
    QStringList writtenFiles; // the files that took the lines
    bool clearFailed = false;
    int clearError = 0;
};
// The whole transfer from the connected device: disable it, read, write the lines, and only
// when they are on disk erase the device's records (when asked); then enable the device and
// disconnect.
SingleTransferResult TransferSingle(TerminalControl& control, int& machine,
                                    const QString& deviceType, const CollectorOptions& options,
                                    const OutputFiles& out, const TransferObserver& observer);

struct BulkResult {
    QStringList lines; // the lines in veri.txt
    int reached = 0;
    int unreachable = 0;      // devices not reached
    int unread = 0;           // devices reached whose log could not be read or converted
    QStringList deviceErrors; // why, by device
    bool stoppedAtComDevice = false;
    bool cancelled = false;
    QString writeError; // the run stopped because a file could not be written
};
// Every device in turn. Each device is kept disabled from its read until its records are
// erased, and its lines are written before that and before the next device is read, so a stop
// at any point loses nothing.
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
