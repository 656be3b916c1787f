#include "core/ActivityLog.h"

#include "common/PrivateFiles.h"
#include "common/Win1254.h"
#include "core/AppPaths.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr int kUserChars = 15;
constexpr int kMessageChars = 150;
constexpr int kUserOffset = 0;
constexpr int kDateOffset = 16;
constexpr int kTimeOffset = 24;
constexpr int kKindOffset = 32;
constexpr int kMessageOffset = 36;

void putShortString(QByteArray& rec, int offset, const QString& text, int maxChars) {
    const QByteArray bytes = ToWin1254(text).left(maxChars);
    rec[offset] = char(bytes.size());
    std::memcpy(rec.data() + offset + 1, bytes.constData(), size_t(bytes.size()));
}

QString getShortString(const QByteArray& rec, int offset, int maxChars) {
    const int len = std::min<int>(static_cast<quint8>(rec[offset]), maxChars);
    return FromWin1254(rec.mid(offset + 1, len));
}

void putDouble(QByteArray& rec, int offset, double value) {
    qToLittleEndian(value, rec.data() + offset);
}

double getDouble(const QByteArray& rec, int offset) {
    return qFromLittleEndian<double>(rec.constData() + offset);
}

} // namespace

QByteArray EncodeActivityRecord(const ActivityRecord& r) {
    QByteArray rec(kActivityRecordSize, '\0');
    putShortString(rec, kUserOffset, r.user, kUserChars);
    putDouble(rec, kDateOffset, double(kDayZero.daysTo(r.date)));
    putDouble(rec, kTimeOffset, r.time.msecsSinceStartOfDay() / 86400000.0);
    qToLittleEndian<qint32>(r.kind, rec.data() + kKindOffset);
    putShortString(rec, kMessageOffset, r.message, kMessageChars);
    return rec;
}

ActivityRecord DecodeActivityRecord(const QByteArray& rec) {
    ActivityRecord r;
    r.user = getShortString(rec, kUserOffset, kUserChars);
    r.date = kDayZero.addDays(qint64(getDouble(rec, kDateOffset)));
    r.time = QTime::fromMSecsSinceStartOfDay(int(getDouble(rec, kTimeOffset) * 86400000.0 + 0.5) %
                                             86400000);
    r.kind = qFromLittleEndian<qint32>(rec.constData() + kKindOffset);
    r.message = getShortString(rec, kMessageOffset, kMessageChars);
    return r;
}

QString ActivityLogPath(const QString& user) {
    QString name = user;
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32)
            c = '_';
    if (name.startsWith('.'))
        name.replace(0, 1, '_');
    return ProgramPath("Temp/" + name + ".Anf");
}

void LogActivity(const QString& user, ActivityKind kind, const QString& message) {
    const QDateTime now = QDateTime::currentDateTime();
    ActivityRecord r{user, now.date(),
                     QTime(now.time().hour(), now.time().minute(), now.time().second()),
                     qint32(kind), message.left(kMessageChars)};
    QFile f(ActivityLogPath(user));
    if (!OpenPrivateFile(f, QIODevice::Append) ||
        f.write(EncodeActivityRecord(r)) != kActivityRecordSize)
        throw std::runtime_error(
            QStringLiteral("İşlem kayıt dosyasına yazılamadı: %1").arg(f.fileName()).toStdString());
}

QList<ActivityRecord> ReadActivityLog(const QString& path) {
    QList<ActivityRecord> records;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return records;
    for (QByteArray rec = f.read(kActivityRecordSize); rec.size() == kActivityRecordSize;
         rec = f.read(kActivityRecordSize))
        records << DecodeActivityRecord(rec);
    return records;
}
