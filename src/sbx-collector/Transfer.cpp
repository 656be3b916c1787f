#include "Transfer.h"

#include "DeviceConnection.h"
#include "common/TransactionFile.h"
#include "common/Win1254.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace sbx {

int DayNumber(const QDate& date) {
    return int(QDate(1899, 12, 30).daysTo(date));
}

DateWindow DateWindow::of(bool backup, const QDate& from, const QDate& to) {
    DateWindow w;
    if (!backup)
        return w;
    const int f = from.isValid() ? DayNumber(from) : 0;
    const int t = to.isValid() ? DayNumber(to) : 0;
    w.active = f > 1000 || t > 1000;
    w.from = f < 1000 ? 0 : f;
    w.to = t < 1000 ? 70000 : t;
    return w;
}

bool IsWrittenRecord(const LogRecord& r, const DateWindow& window) {
    const bool fieldsInRange = r.year >= 1951 && r.year <= 2099 && r.month >= 1 && r.month <= 12 &&
                               r.day >= 1 && r.day <= 31 && r.hour >= 0 && r.hour <= 24 &&
                               r.minute >= 0 && r.minute <= 59 && r.second >= 0 && r.second <= 59;
    if (!fieldsInRange)
        return false;
    if (!window.active)
        return true;
    const QDate date(r.year, r.month, r.day);
    if (!date.isValid())
        return false;
    const int day = DayNumber(date);
    return day >= window.from && day <= window.to;
}

RecordDirection DirectionOf(int gcTip, int verify) {
    if (gcTip == FromRecord) {
        const int code = (verify / 256) % 256;
        return {code != 5 && code != 7, verify % 256};
    }
    return {gcTip != AllExits, verify};
}

QByteArray TransactionLine(int deviceNo, int user, const QString& code, const LogRecord& r,
                           int verify) {
    return TransactionLine(deviceNo, user, ToWin1254(code), r, verify);
}

QByteArray TransactionLine(int deviceNo, int user, const QByteArray& code, const LogRecord& r,
                           int verify) {
    char head[32], tail[64];
    const int headSize = std::snprintf(head, sizeof head, "%3.3d,%6.6d,", deviceNo, user);
    const int tailSize = std::snprintf(tail, sizeof tail, ",%4.4d/%2.2d/%2.2d,%2.2d:%2.2d:00,%1.1d",
                                       r.year, r.month, r.day, r.hour, r.minute, verify);
    QByteArray line;
    line.reserve(headSize + code.size() + tailSize);
    return line.append(head, headSize).append(code).append(tail, tailSize);
}

QString BackupFileName(const QDate& day) {
    return QString::asprintf("Backup/%4.4d-%2.2d-%2.2d.txt", day.year(), day.month(), day.day());
}

int ProgressPercent(int written, int expected) {
    return int(std::nearbyint(double(written) / double(expected) * 100.0));
}

QList<Transfer::WorkEntry> Transfer::workList() const {
    QList<WorkEntry> list;
    const MemTable& t = dm.CihazTable;
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.intValue(r, "Isaret") != 1)
            continue;
        WorkEntry e;
        e.recId = t.intValue(r, "RecId");
        e.deviceNo = t.intValue(r, "CihazNo");
        e.name = t.text(r, "CihazAdi").left(20);
        e.address = DeviceAddressOf(t, r);
        e.gcTip = t.intValue(r, "GCTip");
        list << e;
    }
    return list;
}

void Transfer::setStatus(int recId, const QString& text) {
    const int row = dm.CihazTable.findRecId(recId);
    if (row < 0)
        return;
    dm.CihazTable.setValue(row, "Aciklama", text);
    if (refresh)
        refresh();
}

void Transfer::setProgress(WorkEntry& entry, int percent) {
    if (percent == entry.lastShown)
        return;
    entry.lastShown = percent;
    const int row = dm.CihazTable.findRecId(entry.recId);
    if (row < 0)
        return;
    dm.CihazTable.setValue(row, "TransferDurumu", percent);
    if (refresh)
        refresh();
}

QByteArray Transfer::readDevice(WorkEntry& e, const TransferOptions& options,
                                const DateWindow& window, int* read) {
    const int machine = e.address.machine;
    control.setReadMark(!options.backup);
    int expected = 0;
    control.deviceStatus(machine, options.backup ? 8 : 6, expected);
    expected = std::max(expected, 1);
    control.readRecordLog(machine);
    const QByteArray entry = ToWin1254(dm.entryCode), exit = ToWin1254(dm.exitCode);
    QByteArray lines;
    LogRecord r;
    while (control.nextRecord(machine, r)) {
        const RecordDirection d = DirectionOf(e.gcTip, r.verify);
        if (!IsWrittenRecord(r, window))
            continue;
        lines += TransactionLine(e.deviceNo, r.user, d.entry ? entry : exit, r, d.verify);
        lines += "\r\n";
        ++*read;
        setProgress(e, ProgressPercent(*read, expected));
    }
    return lines;
}

bool Transfer::writeLines(const QByteArray& lines, int machine, QString* fileError) {
    const AppendConfirmation markDelivered = [&](QString* error) {
        if (control.markDelivered(machine))
            return true;
        *error = QStringLiteral("Kayıtlar cihazda aktarıldı olarak işaretlenemedi.");
        return false;
    };
    if (lines.isEmpty())
        return markDelivered(fileError);
    return AppendToTransactionFile(dm.transactionFile, lines, fileError, 60000, markDelivered);
}

DeviceOutcome Transfer::transferDevice(WorkEntry& e, const TransferOptions& options,
                                       const DateWindow& window, const QString& backupFile,
                                       QString* fileError) {
    DeviceOutcome out;
    out.name = e.name;
    setStatus(e.recId, kStatusConnecting);
    if (!ConnectDevice(control, e.address)) {
        out.status = kStatusNotConnected;
        const int type = e.address.connectionType;
        out.reason = type >= Ethernet && type <= Usb
                         ? control.lastError()
                         : QStringLiteral("Bağlantı tipi tanımsız: %1").arg(type);
        setStatus(e.recId, out.status);
        return out;
    }
    out.reached = true;
    setStatus(e.recId, kStatusReading);
    int read = 0;
    const QByteArray lines = readDevice(e, options, window, &read);
    // The device marks the records delivered only once their lines are on disk, under the
    // file's lock; a line that cannot be written leaves every record of the read undelivered.
    const bool written = writeLines(lines, e.address.machine, fileError);
    control.disconnect();
    if (!written) {
        *fileError += QStringLiteral(" %1 kayıt cihazda aktarılmamış olarak bırakıldı.").arg(read);
        out.status = kStatusFileFailed;
        setStatus(e.recId, out.status);
        return out;
    }
    out.written = read;
    if (!lines.isEmpty() && !AppendToTransactionFile(backupFile, lines, fileError)) {
        out.status = kStatusFileFailed;
        setStatus(e.recId, out.status);
        return out;
    }
    out.status = kStatusDone;
    setStatus(e.recId, out.status);
    if (out.written > 0)
        setProgress(e, 100);
    return out;
}

TransferResult Transfer::run(const TransferOptions& options) {
    TransferResult result;
    control.disconnect();
    MemTable& t = dm.CihazTable;
    for (int r = 0; r < t.rowCount(); ++r)
        t.setValue(r, "TransferDurumu", 0);
    const DateWindow window = DateWindow::of(options.backup, options.from, options.to);
    const QString backupFile = dm.path(BackupFileName(options.today));
    // Both files exist after a transfer, even an empty one; failures here show up when the
    // lines are written.
    QDir().mkpath(QFileInfo(backupFile).absolutePath());
    AppendToTransactionFile(dm.transactionFile, {});
    AppendToTransactionFile(backupFile, {});
    for (int r = 0; r < t.rowCount(); ++r)
        t.setValue(r, "Aciklama", QVariant());
    if (refresh)
        refresh();
    QList<WorkEntry> work = workList();
    result.noDeviceSelected = work.isEmpty();
    for (WorkEntry& e : work) {
        if (yield)
            yield();
        result.devices << transferDevice(e, options, window, backupFile, &result.fileError);
        if (!result.fileError.isEmpty())
            break;
    }
    return result;
}

} // namespace sbx
