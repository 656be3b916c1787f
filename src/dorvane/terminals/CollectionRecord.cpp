#include "terminals/CollectionRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace terminals {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const char* const kStateFile = "Durum.txt";
const char* const kLogPrefix = "Gunluk-";

// Fields are separated by tabs and records by line ends: neither may stand inside a field.
QString field(const QString& text) {
    QString f = text;
    for (QChar& c : f)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return f;
}

QString stamp(const QDateTime& t) {
    return t.isValid() ? t.toString(Qt::ISODate) : QString();
}

QDateTime fromStamp(const QString& text) {
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

bool ensureFolder(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("\"%1\" klasörü oluşturulamadı.").arg(folder);
        return false;
    }
    return true;
}

QString runLine(const RunRecord& r) {
    return QStringList{"R", stamp(r.started), stamp(r.ended), r.failed ? "1" : "0",
                       field(r.summary)}
        .join('\t');
}

QString deviceLine(const DeviceRecord& d) {
    return QStringList{"D",
                       field(d.type),
                       field(d.device),
                       stamp(d.lastAttempt),
                       stamp(d.lastRead),
                       d.failed ? "1" : "0",
                       QString::number(d.records),
                       field(d.message)}
        .join('\t');
}

void parseLine(const QStringList& f, CollectionRecord& record) {
    if (f.size() == 5 && f[0] == "R") {
        record.lastRun = {fromStamp(f[1]), fromStamp(f[2]), f[3] == "1", f[4]};
    } else if (f.size() == 8 && f[0] == "D") {
        bool ok = false;
        const int records = f[6].toInt(&ok);
        record.devices << DeviceRecord{
            f[1], f[2], fromStamp(f[3]), fromStamp(f[4]), f[5] == "1", ok ? records : -1, f[7]};
    }
}

void removeOldLogs(const QString& folder, const QDate& today) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QString(kLogPrefix) + "*.txt"}, QDir::Files)) {
        const QDate day = QDate::fromString(name.mid(int(qstrlen(kLogPrefix)), 10), "yyyy-MM-dd");
        if (day.isValid() && day.daysTo(today) > kLogDays)
            QFile::remove(dir.filePath(name));
    }
}

} // namespace

bool IsOverdue(const DeviceRecord& device, const QDateTime& now) {
    return !device.lastRead.isValid() || device.lastRead.secsTo(now) > kOverdueSeconds;
}

QString CollectionFolder(const QString& programFolder) {
    return QDir(programFolder).filePath("Temp/Toplama");
}

bool EnsureCollectionFolder(const QString& programFolder, QString* error) {
    return ensureFolder(CollectionFolder(programFolder), error);
}

CollectionRecord ReadCollectionRecord(const QString& programFolder) {
    CollectionRecord record;
    QFile f(QDir(CollectionFolder(programFolder)).filePath(kStateFile));
    if (!f.open(QIODevice::ReadOnly))
        return record;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            parseLine(QString::fromUtf8(line).split('\t'), record);
    return record;
}

bool StoreCollectionRecord(const QString& programFolder, const RunRecord& run,
                           const QList<DeviceRecord>& devices, QString* error) {
    const QString folder = CollectionFolder(programFolder);
    if (!ensureFolder(folder, error))
        return false;
    QList<DeviceRecord> merged = ReadCollectionRecord(programFolder).devices;
    for (const DeviceRecord& d : devices) {
        const auto same = std::find_if(merged.begin(), merged.end(), [&](const DeviceRecord& m) {
            return m.type == d.type && m.device == d.device;
        });
        if (same == merged.end())
            merged << d;
        else
            *same = d;
    }
    QByteArray content = runLine(run).toUtf8() + '\n';
    for (const DeviceRecord& d : merged)
        content += deviceLine(d).toUtf8() + '\n';
    QSaveFile out(QDir(folder).filePath(kStateFile));
    const bool ok = out.open(QIODevice::WriteOnly) && out.setPermissions(kOwnerOnly) &&
                    out.write(content) == content.size() && out.commit();
    if (!ok && error)
        *error = QStringLiteral("\"%1\" yazılamadı: %2").arg(out.fileName(), out.errorString());
    return ok;
}

QString CollectionLogFile(const QString& programFolder, const QDate& day) {
    return QDir(CollectionFolder(programFolder))
        .filePath(kLogPrefix + day.toString("yyyy-MM-dd") + ".txt");
}

bool AppendCollectionLog(const QString& programFolder, const QDateTime& now,
                         const QStringList& lines, QString* error) {
    const QString folder = CollectionFolder(programFolder);
    if (!ensureFolder(folder, error))
        return false;
    removeOldLogs(folder, now.date());
    const QString path = CollectionLogFile(programFolder, now.date());
    // Created owner-only; O_APPEND keeps the runs of one day whole even if two ever met.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    QByteArray text = ("*** " + now.toString("dd.MM.yyyy HH:mm:ss") + '\n').toUtf8();
    for (const QString& l : lines)
        text += l.toUtf8() + '\n';
    const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    if (!ok && error)
        *error = QStringLiteral("\"%1\" yazılamadı.").arg(path);
    return ok;
}

} // namespace terminals
