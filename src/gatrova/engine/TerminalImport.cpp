#include "gatrova/engine/TerminalImport.h"

#include "common/ImportRunLock.h"
#include "common/PrivateFiles.h"
#include "common/TransactionFile.h"
#include "common/Win1254.h"
#include "gatrova/engine/Clock.h"
#include "terminals/ImportCheckpoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

#include <unistd.h>

namespace gatrova {

namespace {

using terminals::Checkpoint;

constexpr int kLockWaitMs = 60000;

bool allDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QString monthText(const QDate& day) {
    return day.toString("MMyyyy");
}

std::optional<QDate> dateOf(const TerminalLayout& l, const QString& line) {
    QString year = l.cut(line, Year);
    if (year.size() == 2)
        year = "20" + year;
    const QString month = l.cut(line, Month);
    const QString day = l.cut(line, Day);
    if (!allDigits(year) || !allDigits(month) || !allDigits(day))
        return std::nullopt;
    const QDate d(year.toInt(), month.toInt(), day.toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// "HH:MM" with hours up to 29 and minutes up to 59.
bool validTime(const QString& t) {
    return t.size() == 5 && t[2] == ':' && allDigits(t.left(2)) && allDigits(t.mid(3)) &&
           t[0] <= '2' && t[3] <= '5';
}

// The second of the minute: 0 to 59.
std::optional<int> secondOf(const TerminalLayout& l, const QString& line) {
    if (l.fields[Second].countValue() == 0)
        return 0;
    const QString s = l.cut(line, Second).trimmed();
    bool ok = false;
    const int second = s.toInt(&ok);
    if (!allDigits(s) || !ok || second > 59)
        return std::nullopt;
    return second;
}

QString dateValue(const TerminalLayout& l, const QString& line) {
    return l.cut(line, Day) + "." + l.cut(line, Month) + "." + l.cut(line, Year);
}

QString timeValue(const TerminalLayout& l, const QString& line) {
    QString text = l.cut(line, Hour) + ":" + l.cut(line, Minute);
    if (l.fields[Second].countValue() > 0)
        text += ":" + l.cut(line, Second);
    return text;
}

QString checkpointType(const TerminalLayout& l) {
    return "GTR" + QString::number(l.id);
}

QByteArray stripLineEnd(QByteArray line) {
    while (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The statements of one batch, prepared once in its transaction.
struct BatchStatements {
    db::Statement nearby;
    db::Statement close;
    db::Statement open;

    explicit BatchStatements(db::Transaction& tr)
        : nearby(tr.prepare("select extgcid, girtar, girdak, girsan, ciktar, ciksan from extgc "
                            "where pkno = ? and (girtar = ? or girtar = ? or ciktar = ?) "
                            "order by girtar, girdak, extgcid")),
          close(tr.prepare("update extgc set ciktar = ?, ciksaat = ?, cikdak = ?, ciksan = ?, "
                           "srsaat = ?, srdak = ?, isltar = ? where extgcid = ?")),
          open(tr.prepare("insert into extgc (pkno, girtar, girsaat, girdak, girsan, isltar) "
                          "values (?, ?, ?, ?, ?, ?)")) {}
};

bool withinTolerance(const QVariant& stored, int seconds, int tolerance) {
    if (stored.isNull())
        return false;
    const int diff = stored.toInt() - seconds;
    return diff >= -tolerance && diff <= tolerance;
}

// The same person already has an entry or exit on that date within the tolerance.
bool isRepeat(const db::Rows& rows, const LineRecord& r, int tolerance) {
    for (int i = 0; i < rows.size(); ++i) {
        const bool sameDay =
            rows.value(i, "GIRTAR").toDate() == r.day || rows.value(i, "CIKTAR").toDate() == r.day;
        if (sameDay && (withinTolerance(rows.value(i, "GIRSAN"), r.seconds, tolerance) ||
                        withinTolerance(rows.value(i, "CIKSAN"), r.seconds, tolerance)))
            return true;
    }
    return false;
}

// Closes the oldest open period that can take the record as its exit, or opens a new one.
void pairRecord(BatchStatements& st, const db::Rows& rows, const LineRecord& r, int dayTurn) {
    for (int i = 0; i < rows.size(); ++i) {
        const QDate entryDay = rows.value(i, "GIRTAR").toDate();
        const bool open =
            !entryDay.isNull() && rows.value(i, "CIKTAR").isNull() && entryDay >= r.day.addDays(-1);
        if (!open)
            continue;
        const int entry = rows.value(i, "GIRDAK").toInt();
        int length = -1;
        const int order = CompareDays(r.day, entryDay);
        if (order > 0)
            length = r.minutes + 1440 - entry;
        else if (order == 0 && r.minutes >= entry)
            length = r.minutes - entry;
        if (length < 0)
            continue;
        const QDate processing = entry < dayTurn ? r.day.addDays(-1) : r.day;
        st.close.exec({r.day, r.time, r.minutes, r.seconds, MinutesToClock(length), length,
                       processing, rows.value(i, "EXTGCID")});
        return;
    }
    st.open.exec({r.card, r.day, r.time, r.minutes, r.seconds, r.day});
}

// Cards of kimlik with the day-turn hour of their group.
QHash<QString, int> personDayTurns(TDmod& dm) {
    const db::Rows rows =
        dm.select("select k.pkno, g.gdsaat1 from kimlik k left join grup g on g.kod = k.grup");
    QHash<QString, int> result;
    for (int i = 0; i < rows.size(); ++i)
        result.insert(rows.value(i, 0).toString(), rows.value(i, 1).toInt());
    return result;
}

// Side file: one "log file name TAB line" per handled line.
void distributeSideFile(const QString& sidePath, const QString& temp) {
    QFile side(sidePath);
    if (!side.open(QIODevice::ReadOnly))
        return;
    QHash<QString, QByteArray> byLog;
    QStringList order;
    for (const QByteArray& entry : side.readAll().split('\n')) {
        const qsizetype tab = entry.indexOf('\t');
        if (tab < 0)
            continue;
        const QString log = QString::fromLatin1(entry.left(tab));
        if (!byLog.contains(log))
            order << log;
        byLog[log] += entry.mid(tab + 1) + "\r\n";
    }
    side.close();
    for (const QString& log : order) {
        QFile out(QDir(temp).filePath(log));
        if (!OpenPrivateFile(out, QIODevice::Append) || out.write(byLog[log]) != byLog[log].size())
            throw db::DbError("İşlem günlüğü yazılamadı: " + out.fileName());
    }
    QFile::remove(sidePath);
}

// Removes the first bytes of the transfer file when they are still the ones imported.
void cutTakenBytes(const QString& path, const QByteArray& taken) {
    TransactionFileLock lock;
    QString error;
    if (!lock.acquire(path, kLockWaitMs, false, &error))
        throw db::DbError("Aktarım dosyası boşaltılamadı: " + error);
    QFile file;
    if (!file.open(lock.fd(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
        throw db::DbError("Aktarım dosyası boşaltılamadı: " + path);
    const QByteArray now = file.readAll();
    if (!now.startsWith(taken))
        return;
    const QByteArray rest = now.mid(taken.size());
    file.seek(0);
    if (file.write(rest) != rest.size() || !file.resize(rest.size()) || !file.flush())
        throw db::DbError("Aktarım dosyası boşaltılamadı: " + path);
    ::fsync(lock.fd());
}

} // namespace

std::optional<LineRecord> ReadLineRecord(const TerminalLayout& l, const QString& line,
                                         QDate* logDay, terminals::RejectedLine* fault) {
    const std::optional<QDate> day = dateOf(l, line);
    if (!day) {
        *fault = {line, terminals::reason::InvalidDate, dateValue(l, line)};
        return std::nullopt;
    }
    *logDay = *day;
    LineRecord r;
    r.card = l.cut(line, Card).left(10);
    r.day = *day;
    r.time = (l.cut(line, Hour) + ":" + l.cut(line, Minute)).left(5);
    const std::optional<int> second = secondOf(l, line);
    if (!validTime(r.time) || !second) {
        *fault = {line, terminals::reason::InvalidTime, timeValue(l, line)};
        return std::nullopt;
    }
    r.minutes = ClockToMinutes(r.time);
    r.seconds = *second + r.minutes * 60;
    return r;
}

QString BusyMessage(const QString& path) {
    return QStringLiteral("Aktarım sürüyor: \"%1\" başka bir aktarımda.").arg(path);
}

QString MissingFileMessage(const QString& path) {
    return "\"" + path + "\" İsimli dosya bulunamıyor. " +
           " Muhtemelen silinmiştir veya başka bir klasör altına taşınmıştır." +
           " Lütfen dosya adını ve yolunu yeniden belirtiniz.";
}

qint64 LineSortKey(const TerminalLayout& l, const QString& line) {
    const QString key = l.cut(line, Year) + l.cut(line, Month) + l.cut(line, Day) +
                        l.cut(line, Hour) + l.cut(line, Minute);
    if (!allDigits(key) || key.size() > 18)
        return 0;
    return key.toLongLong();
}

std::vector<QByteArray> SortedLines(const TerminalLayout& layout, const QByteArray& content) {
    std::vector<std::pair<qint64, QByteArray>> keyed;
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = stripLineEnd(raw);
        if (line.trimmed().isEmpty())
            continue;
        keyed.emplace_back(LineSortKey(layout, FromWin1254(line)), line);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QByteArray> lines;
    lines.reserve(keyed.size());
    for (auto& k : keyed)
        lines.push_back(std::move(k.second));
    return lines;
}

ImportResult TerminalImport::run(const TerminalLayout& layout, const ImportObserver& observer) {
    ImportResult result;
    const QString path = layout.transferFile;
    if (!QFileInfo(path).isFile()) {
        result.outcome = ImportOutcome::FileMissing;
        result.message = MissingFileMessage(path);
        return result;
    }
    ImportRunLock runLock;
    const QString key = terminals::CheckpointKey(path);
    if (!runLock.take(terminals::ImportLockFile(installation, key))) {
        result.outcome = ImportOutcome::Busy;
        result.message = BusyMessage(path);
        return result;
    }
    QByteArray content;
    {
        TransactionFileLock lock;
        QString error;
        QFile file;
        if (!lock.acquire(path, kLockWaitMs, false, &error) ||
            !file.open(lock.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            result.outcome = ImportOutcome::FileBusy;
            result.message = "Aktarım dosyası açılamadı: " + path + " " + error;
            return result;
        }
        content = file.readAll();
    }
    QDir().mkpath(temp);
    const QString sidePath = QDir(temp).filePath("GatrovaAktarim-" + key + ".tmp");
    qint64 skip = 0;
    qint64 sideLength = 0;
    if (const std::optional<Checkpoint> cp = terminals::LoadCheckpoint(dm, key)) {
        const bool matches = cp->type == checkpointType(layout) && cp->offset <= content.size() &&
                             terminals::PrefixHashOf(content, cp->offset) == cp->hash;
        QFile::resize(sidePath, cp->sideLength);
        if (matches) {
            content.truncate(cp->offset);
            skip = cp->lines;
            sideLength = cp->sideLength;
            result.resumed = true;
        } else {
            distributeSideFile(sidePath, temp);
            terminals::RemoveCheckpoint(dm, key);
        }
    } else if (QFileInfo::exists(sidePath)) {
        distributeSideFile(sidePath, temp); // a finished run that stopped before its logs
    }
    if (!result.resumed)
        QFile::remove(sidePath);

    const std::vector<QByteArray> lines = SortedLines(layout, content);
    const QHash<QString, int> persons = personDayTurns(dm);
    result.lines = qint64(lines.size());
    Checkpoint cp;
    cp.fileKey = key;
    cp.type = checkpointType(layout);
    cp.offset = content.size();
    cp.hash = terminals::PrefixHashOf(content, content.size());

    QFile side(sidePath);
    if (!OpenPrivateFile(side, QIODevice::Append))
        throw db::DbError("Geçici dosya açılamadı: " + sidePath);
    qint64 index = skip;
    while (index < qint64(lines.size())) {
        db::Transaction tr = dm.begin();
        BatchStatements st(tr);
        QByteArray logLines;
        QList<terminals::RejectedLine> batchRejected;
        const qint64 end = std::min<qint64>(index + batchLines, qint64(lines.size()));
        for (; index < end; ++index) {
            const QByteArray& raw = lines[size_t(index)];
            QDate logDay = today;
            const QString text = FromWin1254(raw);
            terminals::RejectedLine fault;
            const std::optional<LineRecord> r = ReadLineRecord(layout, text, &logDay, &fault);
            if (r && !persons.contains(r->card))
                fault = {text, terminals::reason::UndefinedCard, r->card};
            bool accepted = r && persons.contains(r->card);
            if (accepted) {
                const db::Rows nearby =
                    st.nearby.select({r->card, r->day, r->day.addDays(-1), r->day});
                accepted = !isRepeat(nearby, *r, layout.tolerance);
                if (accepted)
                    pairRecord(st, nearby, *r, persons.value(r->card));
                else
                    fault = {text, terminals::reason::RepeatedCard, r->card + " " + r->time};
            }
            if (!accepted)
                batchRejected << fault;
            const QString log = (accepted ? "" : "Err") + monthText(logDay) + ".txt";
            logLines += log.toLatin1() + '\t' + raw + '\n';
            ++(accepted ? result.counters.accepted : result.counters.rejected);
            if (observer.progress)
                observer.progress(index + 1, qint64(lines.size()), result.counters);
        }
        if (side.write(logLines) != logLines.size() || !side.flush())
            throw db::DbError("Geçici dosya yazılamadı: " + sidePath);
        ::fsync(side.handle());
        sideLength += logLines.size();
        cp.lines = index;
        cp.sideLength = sideLength;
        terminals::SaveCheckpoint(tr, cp);
        tr.commit();
        result.rejectedLines += batchRejected;
    }
    side.close();
    cutTakenBytes(path, content);
    terminals::RemoveCheckpoint(dm, key);
    distributeSideFile(sidePath, temp);
    return result;
}

} // namespace gatrova
