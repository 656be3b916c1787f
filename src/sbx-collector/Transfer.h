#pragma once

#include "DeviceConnection.h"
#include "TDataModul.h"
#include "TerminalControl.h"
#include "common/TransactionFile.h"

#include <QByteArray>
#include <QDate>
#include <QList>

#include <functional>

// Downloading the record logs of the selected devices into the transaction file and the
// backup file of the day.
namespace sbx {

// Day number counted from 30 December 1899.
int DayNumber(const QDate& date);

// The optional date range of a backup transfer.
struct DateWindow {
    bool active = false;
    int from = 0;
    int to = 70000;
    static DateWindow of(bool backup, const QDate& from, const QDate& to);
};

// False for impossible fields (hour 24 is accepted) and, when the window is active, for a date
// that does not exist or lies outside it.
bool IsWrittenRecord(const LogRecord& record, const DateWindow& window);

// The entry direction and the verify value written for a record of a device with this GCTip.
struct RecordDirection {
    bool entry = true;
    int verify = 0;
};
RecordDirection DirectionOf(int gcTip, int verify);

// "%3.3d,%6.6d,%s,%4.4d/%2.2d/%2.2d,%2.2d:%2.2d:00,%1.1d" (without the line end).
QByteArray TransactionLine(int deviceNo, int user, const QString& code, const LogRecord& record,
                           int verify);
// The same with the code already in the file's code page.
QByteArray TransactionLine(int deviceNo, int user, const QByteArray& code, const LogRecord& record,
                           int verify);

// Program-folder-relative name of the backup file of a day.
QString BackupFileName(const QDate& day);

// Percentage of n records out of the expected count, halves rounded to the even neighbour.
int ProgressPercent(int written, int expected);

struct TransferOptions {
    bool backup = false; // "Cihazlardan yedekleri al"
    QDate from, to;      // invalid when the edit is empty
    QDate today = QDate::currentDate();
};

struct DeviceOutcome {
    QString name;
    QString status;
    int written = 0; // records whose lines are in the transaction file
    bool reached = false;
    QString reason; // why the device could not be reached
};

struct TransferResult {
    bool noDeviceSelected = false;
    QList<DeviceOutcome> devices;
    QString fileError; // a file could not be written; the transfer stopped there
};

inline constexpr const char* kNoDeviceSelected = "En az bir cihaz seçmeniz gerekmektedir";
inline constexpr const char* kStatusConnecting = "Baglantı Kuruluyor";
inline constexpr const char* kStatusNotConnected = "Bağlantı kurulamadı";
inline constexpr const char* kStatusReading = "Bilgiler Aktarılıyor...";
inline constexpr const char* kStatusDone = "Aktarım Tamamlandı";
inline constexpr const char* kStatusFileFailed = "Dosyaya yazılamadı";

// Runs the transfer over the selected rows of the device table, writing status texts and
// progress into it. `refresh` is called after every change of the table so a window can
// redraw; `yield` once per device.
class Transfer {
public:
    Transfer(TDataModul& dm, TerminalControl& control) : dm(dm), control(control) {}

    std::function<void()> refresh;
    std::function<void()> yield;

    TransferResult run(const TransferOptions& options);

private:
    struct WorkEntry {
        int recId = 0;
        int deviceNo = 0;
        QString name;
        DeviceAddress address;
        int gcTip = 0;
        int lastShown = -1;
    };

    QList<WorkEntry> workList() const;
    void setStatus(int recId, const QString& text);
    void setProgress(WorkEntry& entry, int percent);
    DeviceOutcome transferDevice(WorkEntry& entry, const TransferOptions& options,
                                 const DateWindow& window, const QString& backupFile,
                                 QString* fileError);
    QByteArray readDevice(WorkEntry& entry, const TransferOptions& options,
                          const DateWindow& window, int* read);
    // Appends the lines of a read to the transaction file and has the device mark the read's
    // records delivered; false with *fileError set when either fails, and then neither is done.
    bool writeLines(const QByteArray& lines, int machine, QString* fileError);

    TDataModul& dm;
    TerminalControl& control;
};

} // namespace sbx
