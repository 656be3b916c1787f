#include "zk-collector/LogTransfer.h"

#include "common/IniFile.h"
#include "common/TransactionFile.h"
#include "common/Win1254.h"

#include <QDir>
#include <QFile>

namespace zk {

namespace {

// Records between two chances for the window to handle its events.
constexpr int kYieldEvery = 256;

QString settingsPath(const QString& folder) {
    return QDir(folder).filePath("Settings.ini");
}

void call(const std::function<void(const QString&)>& f, const QString& text) {
    if (f)
        f(text);
}

void yieldNow(const TransferObserver& o) {
    if (o.yield)
        o.yield();
}

// A record by its place in the log, its user number as delivered and its time.
QString recordName(qsizetype place, const LogRecord& r) {
    return QStringLiteral("%1. kayıt (kullanıcı \"%2\", %3)")
        .arg(place)
        .arg(r.user)
        .arg(QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", r.day, r.month, r.year, r.hour,
                               r.minute, r.second));
}

QString notUsedNote() {
    return QStringLiteral(" Cihazın hiçbir kaydı yazılmadı; kayıtlar cihazda bırakıldı.");
}

QString notANumber(qsizetype place, const LogRecord& r) {
    return recordName(place, r) +
           QStringLiteral(" aktarılamadı: '%1' geçerli bir tamsayı değil.").arg(r.user) +
           notUsedNote();
}

// Why the fetch stopped before the end of the log, or a null text when it reached the end.
QString fetchStop(TerminalControl& control, qsizetype place, const LogRecord& r) {
    int code = kNoError;
    control.lastError(code);
    if (code == kNoError)
        return {};
    if (code == kBadRecordFile)
        return notANumber(place, r);
    return QStringLiteral("%1. kayıt okunamadı! HataKodu=%2.").arg(place).arg(code) + notUsedNote();
}

// The end of a device's turn, whatever happened: it takes punches again.
void release(TerminalControl& control, int machine) {
    control.enableDevice(machine, true);
    control.disconnect();
}

} // namespace

CollectorOptions LoadOptions(const QString& folder) {
    IniFile ini(settingsPath(folder));
    ini.load();
    CollectorOptions o;
    o.secondFile = ini.value("Options", "veriDosya2") == "1";
    o.clearAfterRead = ini.value("Options", "VeriSil") == "1";
    return o;
}

bool SaveOptions(const QString& folder, const CollectorOptions& o, QString* error) {
    IniFile ini(settingsPath(folder));
    if (!ini.load(error))
        return false;
    ini.setValue("Options", "veriDosya2", o.secondFile ? "1" : "0");
    ini.setValue("Options", "VeriSil", o.clearAfterRead ? "1" : "0");
    return ini.save(error);
}

QString TransactionLine(int user, const LogRecord& r, int machine) {
    return QString::asprintf("%.5d %.2d/%.2d/%.4d %.2d:%.2d %.2d %.2d %.2d", user, r.day, r.month,
                             r.year, r.hour, r.minute, machine, r.status2, r.status1);
}

QString BulkTransactionLine(int user, const LogRecord& r, int machine, const QString& ip) {
    return TransactionLine(user, r, machine) + ' ' + ip;
}

QString UsbLine(const QString& fileLine) {
    const qsizetype tab = fileLine.indexOf('\t');
    if (tab < 0)
        return {};
    const QString user = fileLine.left(tab).trimmed().right(5).rightJustified(5, '0');
    const QString t = fileLine.mid(tab, 20).trimmed();
    return QStringLiteral("%1 %2/%3/%4 %5:%6:%7")
        .arg(user, t.mid(8, 2), t.mid(5, 2), t.mid(0, 4), t.mid(11, 2), t.mid(14, 2), t.mid(17, 2));
}

bool WriteLines(const OutputFiles& out, const QStringList& lines, QString* error,
                QStringList* written) {
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += ToWin1254(l) + "\r\n";
    const QDir folder(out.folder);
    QStringList files{kMainFile};
    if (out.secondFile)
        files << "veri2.txt";
    const QString backupFolder = "yedek_zk-collector";
    if (!folder.mkpath(backupFolder)) {
        if (error)
            *error =
                QStringLiteral("\"%1\" klasörü oluşturulamadı.").arg(folder.filePath(backupFolder));
        return false;
    }
    files << backupFolder + '/' + out.today.toString("MMyyyy") + ".txt";
    for (const QString& f : files) {
        if (!AppendToTransactionFile(folder.filePath(f), bytes, error))
            return false;
        if (written)
            *written << f;
    }
    return true;
}

QString WrittenNote(const QStringList& written, qsizetype lines) {
    if (written.isEmpty())
        return QStringLiteral("Satırlar hiçbir dosyaya yazılmadı; kayıtlar cihazda bırakıldı.");
    return QStringLiteral("%1 satır yalnızca şu dosyalara yazıldı: %2; kayıtlar cihazda bırakıldı.")
        .arg(lines)
        .arg(written.join(", "));
}

ConnectResult ConnectDevice(TerminalControl& control, const TerminalRow& row) {
    if (row.tip == "ethernet") {
        control.setCommunicationKey(row.sifre.toInt());
        return control.connectNetwork(row.ip, row.netPort.toInt()) ? ConnectResult::Connected
                                                                   : ConnectResult::Failed;
    }
    if (row.tip == "com") {
        if (row.comPort.trimmed().isEmpty())
            return ConnectResult::NoComPort;
        return control.connectSerial(row.comPort.toInt(), row.terminalNo.toInt(),
                                     row.comBaud.toInt())
                   ? ConnectResult::Connected
                   : ConnectResult::Failed;
    }
    return ConnectResult::Failed;
}

FetchResult FetchLines(TerminalControl& control, int& machine, const QString& deviceType,
                       const QString* ip, const TransferObserver& observer) {
    FetchResult result;
    const bool numeric = deviceType == "ZKSoftware";
    if (!numeric && deviceType != "SUPERPASS")
        return result;
    // A punch made between the read and the erase would be erased unread.
    result.readOk = control.enableDevice(machine, false) && control.readLog(machine);
    if (!result.readOk) {
        control.lastError(result.lastError);
        return result;
    }
    LogRecord r;
    while (numeric ? control.nextNumericRecord(machine, r) : control.nextTextRecord(machine, r)) {
        bool isNumber = false;
        const int user = r.user.trimmed().toInt(&isNumber);
        if (!isNumber) {
            result.conversionError = notANumber(result.lines.size() + 1, r);
            result.lines.clear();
            return result;
        }
        if (numeric)
            machine = r.machine;
        const QString line =
            ip ? BulkTransactionLine(user, r, machine, *ip) : TransactionLine(user, r, machine);
        result.lines << line;
        call(observer.line, line);
        if (result.lines.size() % kYieldEvery == 0)
            yieldNow(observer);
    }
    result.conversionError = fetchStop(control, result.lines.size() + 1, r);
    if (!result.conversionError.isEmpty())
        result.lines.clear();
    return result;
}

QString DeviceLabel(const TerminalRow& row) {
    const QString address = row.tip == "com" ? "COM" + row.comPort.trimmed() : row.ip.trimmed();
    return QStringLiteral("%1 (%2)").arg(row.terminal, address);
}

SingleTransferResult TransferSingle(TerminalControl& control, int& machine,
                                    const QString& deviceType, const CollectorOptions& options,
                                    const OutputFiles& out, const TransferObserver& observer) {
    SingleTransferResult result;
    result.fetch = FetchLines(control, machine, deviceType, nullptr, observer);
    const bool empty = result.fetch.lines.isEmpty();
    const bool written =
        empty || WriteLines(out, result.fetch.lines, &result.writeError, &result.writtenFiles);
    if (written && result.fetch.readOk && result.fetch.conversionError.isEmpty() &&
        options.clearAfterRead && !control.clearLog(machine)) {
        result.clearFailed = true;
        control.lastError(result.clearError);
    }
    release(control, machine);
    return result;
}

BulkResult TransferAll(TerminalControl& control, const QList<TerminalRow>& devices,
                       const CollectorOptions& options, const OutputFiles& out,
                       const TransferObserver& observer) {
    BulkResult result;
    for (const TerminalRow& row : devices) {
        yieldNow(observer);
        if (observer.cancelled && observer.cancelled()) {
            result.cancelled = true;
            break;
        }
        const ConnectResult c = ConnectDevice(control, row);
        if (c == ConnectResult::NoComPort) {
            result.stoppedAtComDevice = true;
            call(observer.message, "COM bağlantıda com portu girmeniz gerekir...");
            break;
        }
        if (c == ConnectResult::Failed) {
            ++result.unreachable;
            call(observer.log, ">>" + row.ip + "  bağlanamadı!!!");
            continue;
        }
        ++result.reached;
        call(observer.log, row.ip + "  bağlandı.");
        int machine = row.terminalNo.toInt();
        const FetchResult f = FetchLines(control, machine, row.cihazTipi, &row.ip, observer);
        if (!f.conversionError.isEmpty() || (!f.readOk && f.lastError != kNoError)) {
            ++result.unread;
            const QString why = f.conversionError.isEmpty()
                                    ? QStringLiteral("okunamadı!!! HataKodu=%1").arg(f.lastError)
                                    : f.conversionError;
            call(observer.log, ">>" + row.ip + "  " + why);
            result.deviceErrors << DeviceLabel(row) + ": " + why;
            release(control, machine);
            continue;
        }
        QStringList written;
        if (!f.lines.isEmpty() && !WriteLines(out, f.lines, &result.writeError, &written)) {
            if (written.contains(kMainFile))
                result.lines << f.lines;
            result.writeError +=
                ' ' + DeviceLabel(row) + ": " + WrittenNote(written, f.lines.size());
            release(control, machine);
            break;
        }
        result.lines << f.lines;
        if (f.readOk && options.clearAfterRead)
            control.clearLog(machine);
        release(control, machine);
    }
    return result;
}

UsbResult ConvertUsbFile(const QString& file, const QString& folder,
                         const std::function<void(qsizetype, qsizetype)>& progress) {
    UsbResult result;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("\"%1\" okunamadı: %2").arg(file, in.errorString());
        return result;
    }
    const QStringList fileLines = FromWin1254(in.readAll()).split('\n');
    QStringList lines;
    for (qsizetype i = 0; i < fileLines.size(); ++i) {
        QString l = fileLines[i];
        if (l.endsWith('\r'))
            l.chop(1);
        const QString built = UsbLine(l);
        if (!built.isNull())
            lines << built;
        if (progress && (i % kYieldEvery == 0 || i + 1 == fileLines.size()))
            progress(i + 1, fileLines.size());
    }
    if (!lines.isEmpty()) {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += ToWin1254(l) + "\r\n";
        if (!AppendToTransactionFile(QDir(folder).filePath("veri.txt"), bytes, &result.error))
            return result;
    }
    result.lines = int(lines.size());
    return result;
}

} // namespace zk
