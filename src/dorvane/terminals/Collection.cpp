#include "terminals/Collection.h"

#include "common/Win1254.h"
#include "terminals/ImportSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace terminals {
namespace {

const char* const kSbxDone = "Aktarım Tamamlandı";

QStringList textLines(const QString& text) {
    QStringList lines = text.split('\n');
    for (QString& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    lines.removeAll(QString());
    return lines;
}

qint64 fileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// The bytes added to the file since it was `before` long (all of it if it was cut meanwhile).
QByteArray appendedSince(const QString& path, qint64 before) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (f.size() >= before)
        f.seek(before);
    return f.readAll();
}

// The collectors need none of the database's secrets that this run may have been given.
QProcessEnvironment collectorEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* secret : {"DORVANE_PASSWORD", "ISC_PASSWORD"})
        env.remove(secret);
    return env;
}

DeviceRead* findDevice(QList<DeviceRead>& reads, const QString& device) {
    const auto it = std::find_if(reads.begin(), reads.end(),
                                 [&](const DeviceRead& r) { return r.device == device; });
    return it == reads.end() ? nullptr : &*it;
}

QString collectorPart(const TypeCollection& t) {
    if (!t.collectorError.isEmpty())
        return t.collectorError;
    if (t.collectorExit != 0)
        return QStringLiteral("toplayıcı hata bildirdi (çıkış kodu %1)").arg(t.collectorExit) +
               (t.collectorMessage.isEmpty() ? QString() : ": " + t.collectorMessage);
    return QStringLiteral("toplayıcı tamamlandı");
}

QString importPart(const TypeCollection& t) {
    if (!t.imported)
        return QStringLiteral("AKTARILAMADI: %1").arg(t.importError);
    return QStringLiteral("aktarım: ") + ImportSummaryText(t.counters);
}

int countDevices(const TypeCollection& t, bool ok) {
    return int(std::count_if(t.devices.begin(), t.devices.end(),
                             [&](const DeviceRead& d) { return d.ok == ok; }));
}

} // namespace

std::optional<CollectorCommand> HeadlessCollectorCommand(const QString& exePath) {
    QStringList words = QProcess::splitCommand(exePath.trimmed());
    if (words.isEmpty())
        return std::nullopt;
    CollectorCommand c;
    c.program = words.takeFirst();
    c.arguments = words;
    const QString name = QFileInfo(c.program).fileName();
    QString headless;
    if (name == "sbx-collector") {
        c.kind = CollectorKind::Sbx;
        headless = "--transfer";
    } else if (name == "zk-collector") {
        c.kind = CollectorKind::Zk;
        headless = "--transfer-all";
    } else {
        return std::nullopt;
    }
    if (!c.arguments.contains(headless))
        c.arguments << headless;
    return c;
}

QList<DeviceRead> SbxDeviceReads(const QString& out, const QString& err) {
    static const QRegularExpression deviceLine("^(.*): (.*), (\\d+) kayıt yazıldı$");
    QList<DeviceRead> reads;
    for (const QString& line : textLines(out)) {
        const QRegularExpressionMatch m = deviceLine.match(line);
        if (!m.hasMatch())
            continue;
        const bool ok = m.captured(2) == QString::fromUtf8(kSbxDone);
        reads << DeviceRead{m.captured(1), ok, m.captured(3).toInt(),
                            ok ? QString() : m.captured(2)};
    }
    for (const QString& line : textLines(err)) {
        for (DeviceRead& r : reads)
            if (!r.ok && line.startsWith(r.device + ": "))
                r.message = line.mid(r.device.size() + 2);
    }
    return reads;
}

QList<DeviceRead> ZkDeviceReads(const QString& out, const QByteArray& appended) {
    static const QRegularExpression reached("^(.*)  bağlandı\\.$");
    static const QRegularExpression failed("^>>(.*?)  (.*)$");
    QList<DeviceRead> reads;
    for (const QString& line : textLines(out)) {
        if (const auto m = failed.match(line); m.hasMatch()) {
            DeviceRead* known = findDevice(reads, m.captured(1));
            if (!known) {
                reads << DeviceRead{m.captured(1), false, -1, {}};
                known = &reads.last();
            }
            known->ok = false;
            known->records = -1;
            known->message = m.captured(2);
        } else if (const auto r = reached.match(line); r.hasMatch()) {
            reads << DeviceRead{r.captured(1), true, 0, {}};
        }
    }
    for (const QByteArray& raw : appended.split('\n')) {
        const QString line = FromWin1254(raw).trimmed();
        for (DeviceRead& r : reads)
            if (r.ok && line.endsWith(' ' + r.device))
                ++r.records;
    }
    return reads;
}

bool TypeCollection::failed() const {
    return collectorExit != 0 || !collectorError.isEmpty() || !imported ||
           std::any_of(devices.begin(), devices.end(), [](const DeviceRead& d) { return !d.ok; });
}

bool CollectionRun::failed() const {
    return !skipped.isEmpty() || std::any_of(types.begin(), types.end(),
                                             [](const TypeCollection& t) { return t.failed(); });
}

CollectionRun Collection::run(const CollectionOptions& options,
                              const CollectionObserver& observer) {
    CollectionRun run;
    run.started = QDateTime::currentDateTime();
    auto say = [&](const QString& line) {
        if (observer.line)
            observer.line(line);
    };
    TerminalTypes types(dm);
    for (const QString& name : types.names()) {
        const std::optional<TerminalType> type = types.load(name);
        if (!type || type->programPath.trimmed().isEmpty() ||
            type->transactionFile.trimmed().isEmpty())
            continue;
        const std::optional<CollectorCommand> command = HeadlessCollectorCommand(type->programPath);
        if (!command) {
            run.skipped << type->name;
            say(SkippedLine(type->name));
            continue;
        }
        run.types << collectType(*type, *command, options);
        for (const QString& line : DeviceLines(run.types.last()))
            say(line);
        say(TypeLine(run.types.last()));
    }
    run.ended = QDateTime::currentDateTime();
    return run;
}

TypeCollection Collection::collectType(const TerminalType& type, const CollectorCommand& command,
                                       const CollectionOptions& options) {
    TypeCollection result;
    result.type = type.name;
    result.collector = QFileInfo(command.program).fileName();
    const qint64 before = fileSize(type.transactionFile);

    QProcess process;
    process.setProcessEnvironment(collectorEnvironment());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(command.program, command.arguments);
    if (!process.waitForStarted()) {
        result.collectorExit = -1;
        result.collectorError =
            QStringLiteral("%1 başlatılamadı: %2").arg(command.program, process.errorString());
    } else if (!process.waitForFinished(options.collectorTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.collectorExit = -1;
        result.collectorError = QStringLiteral("%1 %2 dakikada bitmedi; durduruldu")
                                    .arg(result.collector)
                                    .arg(options.collectorTimeoutMs / 60000);
    } else if (process.exitStatus() != QProcess::NormalExit) {
        result.collectorExit = -1;
        result.collectorError =
            QStringLiteral("%1 beklenmedik biçimde sona erdi").arg(result.collector);
    } else {
        result.collectorExit = process.exitCode();
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const QStringList errLines = textLines(err);
    result.collectorOutput = textLines(out) + errLines;
    result.collectorMessage = errLines.isEmpty() ? QString() : errLines.last();
    result.devices = command.kind == CollectorKind::Sbx
                         ? SbxDeviceReads(out, err)
                         : ZkDeviceReads(out, appendedSince(type.transactionFile, before));

    // The lines of the devices that were read are in the file even when another failed.
    importFile(type, result);
    return result;
}

void Collection::importFile(const TerminalType& type, TypeCollection& result) {
    ImportOptions options;
    options.type = type;
    options.file = type.transactionFile;
    options.tolerance = SavedTolerance(settings);
    options.keyMode = SavedKeyMode(settings);
    options.preparation = SavedPreparation(settings);
    if (!QFileInfo::exists(options.file)) {
        // No collector has written to it yet: nothing to import.
        result.imported = true;
        return;
    }
    try {
        const ImportResult r = TransactionImport(dm).run(options);
        result.counters = r.counters;
        switch (r.outcome) {
        case ImportOutcome::Completed:
            result.imported = true;
            break;
        case ImportOutcome::Busy:
            result.importError =
                QStringLiteral("\"%1\" başka bir aktarımda; kayıtlar dosyada bekliyor")
                    .arg(options.file);
            break;
        case ImportOutcome::PreparationFailed:
            result.importError = r.message;
            break;
        case ImportOutcome::FileMissing:
        case ImportOutcome::FileUnreadable:
        case ImportOutcome::Stopped:
            result.importError =
                QStringLiteral("%1 İsimli dosyadan bilgi okunurken bir hata ile karşılaştı.")
                    .arg(options.file);
            break;
        }
    } catch (const db::DbError& e) {
        result.importError = e.text;
    }
}

QStringList DeviceLines(const TypeCollection& type) {
    QStringList lines;
    for (const DeviceRead& d : type.devices) {
        QString line = QStringLiteral("%1 / %2: ").arg(type.type, d.device);
        if (!d.ok)
            line += QStringLiteral("OKUNAMADI (%1)").arg(d.message);
        else if (d.records >= 0)
            line += QStringLiteral("okundu, %1 kayıt").arg(d.records);
        else
            line += QStringLiteral("okundu");
        lines << line;
    }
    return lines;
}

QString TypeLine(const TypeCollection& type) {
    return QStringLiteral("%1: %2 cihaz okundu, %3 cihaz okunamadı; %4; %5")
        .arg(type.type)
        .arg(countDevices(type, true))
        .arg(countDevices(type, false))
        .arg(collectorPart(type), importPart(type));
}

QString SkippedLine(const QString& type) {
    return QStringLiteral("%1: toplayıcı programı penceresiz çalıştırılamıyor (yalnızca "
                          "sbx-collector ve zk-collector); atlandı")
        .arg(type);
}

QString RunLine(const CollectionRun& run) {
    int read = 0, unread = 0;
    for (const TypeCollection& t : run.types) {
        read += countDevices(t, true);
        unread += countDevices(t, false);
    }
    if (run.types.isEmpty() && run.skipped.isEmpty())
        return QStringLiteral("Toplayıcı programı ve aktarım dosyası tanımlı saat tipi yok.");
    return QStringLiteral("Toplama: %1 saat tipi, %2 cihaz okundu, %3 cihaz okunamadı; %4")
        .arg(run.types.size() + run.skipped.size())
        .arg(read)
        .arg(unread)
        .arg(run.failed() ? QStringLiteral("HATALI") : QStringLiteral("başarılı"));
}

QList<DeviceRecord> DeviceRecords(const CollectionRun& run, const CollectionRecord& before) {
    QList<DeviceRecord> records;
    for (const TypeCollection& t : run.types) {
        for (const DeviceRead& d : t.devices) {
            DeviceRecord r{t.type, d.device, run.ended, {}, !d.ok, d.records, d.message};
            if (d.ok) {
                r.lastRead = run.ended;
            } else {
                for (const DeviceRecord& b : before.devices)
                    if (b.type == t.type && b.device == d.device)
                        r.lastRead = b.lastRead;
            }
            records << r;
        }
    }
    return records;
}

} // namespace terminals
