#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the unattended collection (`dorvane-cli collect`) leaves in the program folder, for the
// main window, `collect --schedule status` and support: Temp/Toplama/ (owner-only) holds
//   Durum.txt      the last run and, per device, when it was last read and how its last
//                  attempt went (rewritten atomically after every run);
//   Toplama.kilit  the lock one run holds, so that a second run at the same time does nothing;
//   Gunluk-YYYY-MM-DD.txt  the log of the runs of that day, kept for kLogDays days.
namespace terminals {

// One device of one terminal type as the last runs saw it.
struct DeviceRecord {
    QString type;   // saat.TIP
    QString device; // the collector's name for it (sbx: device name, zk: its address)
    QDateTime lastAttempt;
    QDateTime lastRead;  // the last attempt that read the device; null: never read
    bool failed = false; // the last attempt could not read it
    int records = -1;    // records the last good read wrote; -1 when unknown
    QString message;     // why the last attempt failed

    bool operator==(const DeviceRecord&) const = default;
};

struct RunRecord {
    QDateTime started;
    QDateTime ended;
    bool failed = false;
    QString summary;

    bool operator==(const RunRecord&) const = default;
};

struct CollectionRecord {
    RunRecord lastRun; // started is null before the first run
    QList<DeviceRecord> devices;
};

// A device is overdue when it was not read for more than a day (or never).
constexpr qint64 kOverdueSeconds = 24 * 60 * 60;
bool IsOverdue(const DeviceRecord& device, const QDateTime& now);

// How long the daily logs are kept.
constexpr int kLogDays = 30;

QString CollectionFolder(const QString& programFolder);
// Makes the folder (owner-only) when it is missing.
bool EnsureCollectionFolder(const QString& programFolder, QString* error = nullptr);

// An empty record when the file is missing or unreadable.
CollectionRecord ReadCollectionRecord(const QString& programFolder);
// Stores the run and merges its devices into those recorded before (a device the run did not
// see keeps its last record). False with *error when the file cannot be written.
bool StoreCollectionRecord(const QString& programFolder, const RunRecord& run,
                           const QList<DeviceRecord>& devices, QString* error = nullptr);

// Appends the lines under a time stamp to the log of `now`'s day and removes the logs older
// than kLogDays days.
bool AppendCollectionLog(const QString& programFolder, const QDateTime& now,
                         const QStringList& lines, QString* error = nullptr);
QString CollectionLogFile(const QString& programFolder, const QDate& day);

} // namespace terminals
