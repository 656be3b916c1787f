#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The activity log of one user: Temp/<user>.Anf, fixed records of 192 bytes
// (little-endian): user name as a length byte and 15 characters, the date as a double
// counting days from 30.12.1899, the time as a double fraction of a day, the kind as a
// 32-bit integer, the message as a length byte and 150 characters, 5 bytes of padding.
// Text is Windows-1254.

enum class ActivityKind : qint32 {
    ProgramEntryExit = 1, // "Programa Giriş Çıkış"
    EntryExitRecords = 2, // "Personel Giriş Çıkışları"
    PersonnelRecords = 3, // "Personel Kart Bilgileri"
    TimesheetRuns = 4,    // "Puantaj İşlemleri"
};

struct ActivityRecord {
    QString user;
    QDate date;
    QTime time;
    qint32 kind = 0;
    QString message;
};

constexpr int kActivityRecordSize = 192;

QByteArray EncodeActivityRecord(const ActivityRecord& record);
ActivityRecord DecodeActivityRecord(const QByteArray& bytes);

// Temp/<user>.Anf below the program folder; characters that would leave the folder are
// replaced, so a login name never names a file elsewhere.
QString ActivityLogPath(const QString& user);

// Appends one record stamped with the current date and time; the message is cut to 150.
// Throws std::runtime_error with a Turkish message when the file cannot be written.
void LogActivity(const QString& user, ActivityKind kind, const QString& message);
// All records of the file, oldest first; an unreadable file gives none.
QList<ActivityRecord> ReadActivityLog(const QString& path);
