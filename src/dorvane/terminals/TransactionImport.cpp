#include "terminals/TransactionImport.h"

#include "common/Conversion.h"
#include "common/ImportRunLock.h"
#include "common/PrivateFiles.h"
#include "common/TransactionFile.h"
#include "common/Win1254.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "rules/Rounding.h"
#include "rules/WorkGroups.h"
#include "terminals/ImportCheckpoint.h"
#include "terminals/ImportFile.h"
#include "terminals/LeaveStore.h"
#include "terminals/PairStore.h"
#include "terminals/SpecialCards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace terminals {

namespace reason {
const char* const InvalidTime = "Geçersiz Saat";
const char* const InvalidDate = "Geçersiz Tarih";
const char* const UndefinedCard = "Tanımsız Kart";
const char* const InvalidTerminal = "Geçersiz Terminal";
const char* const InvalidSpecialCard = "Geçersiz M. Kartı";
const char* const RepeatedCard = "Kart Tekrarı";
const char* const SpecialCardTooLate = "M. Kartı Süre Aşımı";
const char* const RepeatedSpecialCard = "Kart Tekrarı (M)";
} // namespace reason

void ImportCounters::count(const QString& why) {
    const QByteArray r = why.toUtf8();
    if (r == reason::InvalidTime || r == reason::InvalidDate)
        ++invalidDateTime;
    else if (r == reason::UndefinedCard)
        ++undefinedCard;
    else if (r == reason::InvalidTerminal)
        ++invalidTerminal;
    else if (r == reason::InvalidSpecialCard)
        ++invalidSpecialCard;
    else
        ++repeated; // the three repetition reasons
}

namespace {

const QString kNoCard = QStringLiteral("Not");
// Dates the terminals can deliver; the collectors drop the others too.
constexpr int kFirstYear = 1951;
constexpr int kLastYear = 2099;

// ------------------------------------------------------------------ look-ups for one run

using GroupInfo = rules::WorkGroup;

struct Lookups {
    QHash<QString, std::pair<QString, int>> persons; // card → stored PKNO, group
    QHash<int, GroupInfo> groups;
    QHash<QString, SpecialCard> cards;
};

// Card numbers compare as the database compares VARCHARs: trailing blanks do not count.
QString cardKey(const QString& card) {
    int n = card.size();
    while (n > 0 && card[n - 1] == ' ')
        --n;
    return card.left(n);
}

Lookups readLookups(TDmod& dm, db::Transaction& tr) {
    Lookups l;
    db::Rows rows = tr.select("select pkno,grup from kimlik");
    for (int i = 0; i < rows.size(); ++i) {
        const QString pkno = rows.value(i, 0).toString();
        if (!pkno.isEmpty())
            l.persons.insert(cardKey(pkno), {pkno, rows.value(i, 1).toInt()});
    }
    for (rules::WorkGroup& g : rules::WorkGroups(dm).list()) {
        g.terminalCode = g.terminalCode.trimmed();
        l.groups.insert(g.code, g);
    }
    rows = tr.select("select kart,tolerans,ktur,mak,alan,itur,mazeret,isure,itip,cikis from mkart");
    for (int i = 0; i < rows.size(); ++i) {
        const SpecialCard c = SpecialCardFromRow(rows, i);
        if (!c.card.isEmpty())
            l.cards.insert(cardKey(c.card), c);
    }
    return l;
}

// The day-turn minute of the first shift window of the group that holds m (or m + 1440).
int cutOffMinute(const GroupInfo* g, int m) {
    if (!g)
        return 0;
    for (const rules::ShiftVariant& v : g->variants) {
        const int s = v.windowStart, e = v.windowEnd;
        if ((s <= m && m <= e) || (s <= m + 1440 && m + 1440 <= e))
            return v.dayTurn;
    }
    return 0;
}

// ------------------------------------------------------------------ rows of gircik

// Ascending with blanks first, as the database orders them.
template <typename T> int compareAsc(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

// ------------------------------------------------------------------ the run

struct Line {
    QString text;
    LineFields fields;
    QDate day;
    int minute = 0;
};

void WriteImportLogs(const ImportResult& result, QFile& side, qint64 sideLength,
                     const QDateTime& when);

class Run {
public:
    Run(TDmod& dm, const ImportOptions& o, const ImportObserver& obs)
        : dm(dm), opt(o), observer(obs) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    ImportResult run();

private:
    bool takeRunLock();
    bool openSideFile();
    bool startUnderLock(int fd);
    void finishInterruptedCut(int fd, const Checkpoint& saved);
    bool resumable(const Checkpoint& saved, int fd);
    bool takeSnapshot(int fd);
    bool prepareSnapshot();
    bool openWorkFile();
    void loadLookups();
    bool importLines(qint64 limit, bool toLimit);
    bool importGrowingFile();
    TransactionFileLock lockTransactionFile();
    void cutTransactionFile(TransactionFileLock& lock);
    ImportResult stopped();
    void openBatch();
    void commitBatch();
    void restoreSideRecords();
    Line parsed(const QString& text) const;
    std::vector<Line> nextLines(qint64 limit, bool toLimit);
    void readAhead(const std::vector<Line>& lines);
    void handle(const Line& l);
    void reject(const Line& l, const char* why, const QString& value);
    void accept(const Line& l);
    bool pairPersonLine(const Line& l, const QString& pkno, const GroupInfo* group);
    bool applySpecialCard(const Line& l, const SpecialCard& card);
    void applyHourlyLeave(const Line& l, const SpecialCard& card, bool entry,
                          std::vector<LeaveRow> rows);
    int remapped(int minute, QChar kind) const;
    void finish();
    void removeRunFiles();
    QString runFile(const char* suffix) const;

    TDmod& dm;
    ImportOptions opt;
    ImportObserver observer;

    QString key;
    bool snapshot = false; // the lines are read from a private copy of the covered part
    Checkpoint checkpoint;
    PrefixHash hash;
    ImportResult result;
    ImportCounters committedCounters;
    qsizetype committedRejected = 0;
    ImportState state;
    Lookups lookups;
    std::vector<rules::RemapRule> remapRules;
    std::optional<db::Transaction> tr;
    PairStore pairs;
    LeaveStore leaves;
    // Last, so that its thread has ended before the stores' statements and the transaction go.
    db::BackgroundWrites writes;
    int inBatch = 0;
    qint64 total = 0;
    ImportRunLock runLock;
    QFile side;
    QByteArray sidePending;
    QFile work;
    std::optional<LineReader> reader;
};

// How long the import waits for a collector to finish an append.
constexpr int kFileLockWaitMs = 60000;
// Lines appended meanwhile are imported under the file's lock once fewer than this many bytes
// are left; the collectors wait for that short moment only.
constexpr qint64 kLockedTail = 256 * 1024;

QString Run::runFile(const char* suffix) const {
    return ProgramPath(QStringLiteral("Temp/Aktarim_%1.%2").arg(key.left(16), suffix));
}

QByteArray sideRecord(const QString& kind, const QStringList& fields) {
    return (kind + QChar(0x1f) + fields.join(QChar(0x1f)) + '\n').toUtf8();
}

int Run::remapped(int minute, QChar kind) const {
    return rules::RemapClockTime(remapRules, minute, QString(kind));
}

bool Run::takeRunLock() {
    return runLock.take(ImportLockFile(ProgramFolder(), key));
}

bool Run::openSideFile() {
    side.setFileName(runFile("bkl"));
    return OpenPrivateFile(side, QIODevice::ReadWrite);
}

void Run::restoreSideRecords() {
    side.seek(0);
    qint64 done = 0;
    while (done < checkpoint.sideLength && !side.atEnd()) {
        const QByteArray rec = side.readLine();
        done += rec.size();
        const QStringList f =
            QString::fromUtf8(rec.chopped(rec.endsWith('\n') ? 1 : 0)).split(QChar(0x1f));
        if (f.size() == 2 && f[0] == "T") {
            ++result.counters.transferred;
        } else if (f.size() == 4 && f[0] == "R") {
            result.rejected << RejectedLine{f[1], f[2], f[3]};
            result.counters.count(f[2]);
        }
    }
}

// The part of the file an interrupted run covered still stands at its start and the lines read
// so far are unchanged.
bool Run::resumable(const Checkpoint& saved, int fd) {
    if (saved.type != opt.type.name)
        return false;
    const auto source = HashOfFileStart(fd, saved.sourceLength);
    if (!source || source->text() != saved.sourceHash)
        return false;
    snapshot = QFileInfo::exists(runFile("srt"));
    if (!snapshot)
        return saved.offset == saved.sourceLength;
    QFile copy(runFile("srt"));
    if (!copy.open(QIODevice::ReadOnly))
        return false;
    const auto read = HashOfFileStart(copy.handle(), saved.offset);
    return read && read->text() == saved.hash;
}

// A run was killed while it cut its part off the file: the cut is completed and that run's
// lines are written to the logs before this run starts afresh.
void Run::finishInterruptedCut(int fd, const Checkpoint& saved) {
    QString error;
    if (!RepairCut(fd, runFile("kln"), &error))
        throw std::runtime_error(error.toStdString());
    checkpoint = saved;
    restoreSideRecords();
    WriteImportLogs(result, side, checkpoint.sideLength, QDateTime::currentDateTime());
    RemoveCheckpoint(dm, key);
    removeRunFiles();
    side.resize(0);
    result = ImportResult{};
}

bool Run::startUnderLock(int fd) {
    std::optional<Checkpoint> saved = LoadCheckpoint(dm, key);
    if (saved && saved->keptLength) {
        finishInterruptedCut(fd, *saved);
        saved.reset();
    }
    if (saved && resumable(*saved, fd)) {
        checkpoint = *saved;
        checkpoint.keptLength.reset();
        state = checkpoint.state;
        restoreSideRecords();
        side.resize(checkpoint.sideLength);
        result.resumed = true;
        return openWorkFile();
    }
    if (saved)
        RemoveCheckpoint(dm, key);
    removeRunFiles();
    side.resize(0);
    checkpoint = Checkpoint{};
    checkpoint.fileKey = key;
    checkpoint.type = opt.type.name;
    snapshot = opt.preparation.order || opt.preparation.copy;
    return snapshot ? takeSnapshot(fd) : openWorkFile();
}

// The complete lines of the file, copied to a private file that can be sorted and copied while
// the collectors go on appending.
bool Run::takeSnapshot(int fd) {
    const qint64 end = EndOfLastLine(fd, FileSizeOf(fd));
    const QString path = runFile("srt");
    const int copy = ::open(QFile::encodeName(path).constData(),
                            O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    const auto source = HashOfFileStart(fd, end);
    const bool ok = copy >= 0 && CopyFileRange(fd, 0, end, copy, 0) && source;
    if (copy >= 0)
        ::close(copy);
    if (!ok) {
        result.outcome = ImportOutcome::FileUnreadable;
        return false;
    }
    checkpoint.sourceLength = end;
    checkpoint.sourceHash = source->text();
    return true;
}

PrepResult failed(ImportResult& result, const PrepResult& r) {
    if (!r.ok) {
        result.outcome = ImportOutcome::PreparationFailed;
        result.message = r.message;
    }
    return r;
}

bool Run::prepareSnapshot() {
    const ImportPreparation& p = opt.preparation;
    if (p.order && !failed(result, pOrders(runFile("srt"), p.orderPositions)).ok)
        return false;
    if (p.accessTransfer) {
        const PrepResult r =
            pMSAccessTransfer(p.accessDatabase, p.accessTransferFile, p.accessBackupFolder);
        if (!r.ok && observer.warning)
            observer.warning(r.message);
    }
    if (p.copy && !failed(result, pCopyFile(runFile("srt"), p.copyFile)).ok)
        return false;
    return true;
}

bool Run::openWorkFile() {
    work.setFileName(snapshot ? runFile("srt") : opt.file);
    if (!work.open(QIODevice::ReadOnly)) {
        result.outcome = ImportOutcome::FileUnreadable;
        return false;
    }
    return true;
}

void Run::loadLookups() {
    db::Transaction lookupTr = dm.begin();
    lookups = readLookups(dm, lookupTr);
    dm.catchUpRowNumberSequence(lookupTr, "GIRCIK");
    dm.catchUpRowNumberSequence(lookupTr, "OZELIZIN");
    lookupTr.commit();
    remapRules = rules::RemapRules(dm).inSourceOrder();
}

void Run::openBatch() {
    tr.emplace(dm.begin());
    pairs.begin(*tr, writes);
    leaves.begin(*tr, writes);
    inBatch = 0;
}

// Side records first, then the checkpoint that counts them, in the batch's transaction.
void Run::commitBatch() {
    side.seek(checkpoint.sideLength);
    side.write(sidePending);
    side.flush();
    ::fsync(side.handle());
    checkpoint.sideLength += sidePending.size();
    sidePending.clear();
    checkpoint.offset = reader->offset();
    checkpoint.hash = hash.text();
    if (!snapshot) {
        checkpoint.sourceLength = checkpoint.offset;
        checkpoint.sourceHash = checkpoint.hash;
    }
    checkpoint.state = state;
    pairs.finish();
    leaves.finish();
    SaveCheckpoint(*tr, checkpoint);
    tr->commit();
    committedCounters = result.counters;
    committedRejected = result.rejected.size();
    openBatch();
}

ImportResult Run::stopped() {
    pairs.discard();
    leaves.discard();
    tr.reset(); // rolls the uncommitted lines back
    result.counters = committedCounters;
    result.rejected.resize(committedRejected);
    result.outcome = ImportOutcome::Stopped;
    return result;
}

// The lines that end before limit (with toLimit, also a last one without its end).
// The lines are taken up to the end of the batch at a time, so that the pair rows of their
// persons can be read ahead together.
bool Run::importLines(qint64 limit, bool toLimit) {
    for (;;) {
        const std::vector<Line> lines = nextLines(limit, toLimit);
        if (lines.empty())
            return true;
        readAhead(lines);
        for (const Line& l : lines) {
            if (observer.stopRequested && observer.stopRequested())
                return false;
            handle(l);
            ++checkpoint.lines;
            if (observer.progress)
                observer.progress(checkpoint.lines, std::max(total, checkpoint.lines));
        }
        inBatch += int(lines.size());
        if (inBatch >= opt.batchLines)
            commitBatch();
    }
}

std::vector<Line> Run::nextLines(qint64 limit, bool toLimit) {
    std::vector<Line> lines;
    QByteArray raw;
    while (int(lines.size()) < opt.batchLines - inBatch && reader->next(limit, raw, toLimit))
        lines.push_back(parsed(FromWin1254(raw)));
    return lines;
}

void Run::readAhead(const std::vector<Line>& lines) {
    QHash<QString, PersonDays> days;
    for (const Line& l : lines) {
        if (l.minute < 0 || !l.day.isValid())
            continue;
        const auto person = lookups.persons.constFind(cardKey(l.fields.card));
        if (person == lookups.persons.constEnd())
            continue;
        const QString& pkno = person->first;
        auto d = days.find(pkno);
        if (d == days.end())
            days.insert(pkno, PersonDays{pkno, l.day, l.day});
        else {
            d->first = std::min(d->first, l.day);
            d->last = std::max(d->last, l.day);
        }
    }
    const std::vector<PersonDays> persons(days.cbegin(), days.cend());
    pairs.readAhead(persons);
    leaves.readAhead(persons);
}

// Imports the transaction file itself, with the lines appended while the run goes on, and cuts
// it under its lock once what is left is small. A last piece without a line end stays.
TransactionFileLock Run::lockTransactionFile() {
    TransactionFileLock lock;
    QString error;
    if (!lock.acquire(opt.file, kFileLockWaitMs, false, &error))
        throw std::runtime_error(error.toStdString());
    return lock;
}

// Imports the transaction file itself, with the lines appended while the run goes on. What may
// be read is measured under the file's lock, so that only completed appends are read; once what
// is left is small it is imported under the lock and the file is cut. A last piece without a
// line end stays.
bool Run::importGrowingFile() {
    for (;;) {
        const qint64 appended = FileSizeOf(lockTransactionFile().fd());
        const qint64 before = reader->offset();
        if (!importLines(appended, false))
            return false;
        TransactionFileLock lock = lockTransactionFile();
        const qint64 size = FileSizeOf(lock.fd());
        // Without progress, what is left is one long piece without a line end.
        if (size - reader->offset() > kLockedTail && reader->offset() != before)
            continue;
        if (!importLines(size, size - reader->offset() > kLongestLine))
            return false;
        commitBatch();
        cutTransactionFile(lock);
        return true;
    }
}

// Cuts the part of the file the run covered, unless the file was replaced or rewritten
// meanwhile: then its lines are not those imported, and it is left as it is.
void Run::cutTransactionFile(TransactionFileLock& lock) {
    const qint64 cut = checkpoint.sourceLength;
    const auto start = HashOfFileStart(lock.fd(), cut);
    if (!start || start->text() != checkpoint.sourceHash)
        return;
    const auto journal = [&] {
        checkpoint.keptLength = FileSizeOf(lock.fd()) - cut;
        db::Transaction t = dm.begin();
        SaveCheckpoint(t, checkpoint);
        t.commit();
    };
    QString error;
    if (!CutTransactionFile(lock.fd(), cut, runFile("kln"), journal, &error))
        throw std::runtime_error(error.toStdString());
}

ImportResult Run::run() {
    if (!QFileInfo::exists(opt.file)) {
        result.outcome = ImportOutcome::FileMissing;
        return result;
    }
    if (!QFileInfo(opt.file).isFile()) {
        result.outcome = ImportOutcome::FileUnreadable;
        return result;
    }
    opt.tolerance = std::clamp(opt.tolerance, 0, kLargestTolerance);
    key = CheckpointKey(opt.file);
    if (!takeRunLock()) {
        result.outcome = ImportOutcome::Busy;
        return result;
    }
    if (!openSideFile()) {
        result.outcome = ImportOutcome::PreparationFailed;
        result.message = QStringLiteral("%1 dosyası yazılamıyor.").arg(side.fileName());
        return result;
    }
    Extra();
    {
        TransactionFileLock lock;
        if (!lock.acquire(opt.file, kFileLockWaitMs, false) || !startUnderLock(lock.fd())) {
            if (result.outcome == ImportOutcome::Completed)
                result.outcome = ImportOutcome::FileUnreadable;
            return result;
        }
    }
    if (snapshot && !result.resumed && (!prepareSnapshot() || !openWorkFile()))
        return result;
    committedCounters = result.counters;
    committedRejected = result.rejected.size();

    total = FileLineCount(work.fileName());
    loadLookups();
    if (result.resumed)
        hash = *HashOfFileStart(work.handle(), checkpoint.offset);
    reader.emplace(work.handle(), checkpoint.offset, hash);
    openBatch();
    if (snapshot) {
        if (!importLines(FileSizeOf(work.handle()), true))
            return stopped();
        commitBatch();
        TransactionFileLock lock = lockTransactionFile();
        cutTransactionFile(lock);
    } else if (!importGrowingFile()) {
        return stopped();
    }
    pairs.discard();
    leaves.discard();
    tr.reset();
    finish();
    return result;
}

void Run::finish() {
    const QDateTime now = QDateTime::currentDateTime();
    Settings settings(opt.settingsFile);
    settings.setValue("Transfer/LoadedDate", LoadedDateText(now));
    WriteImportLogs(result, side, checkpoint.sideLength, now);
    RemoveCheckpoint(dm, key);
    removeRunFiles();
    side.close();
    side.remove();
}

void Run::removeRunFiles() {
    work.close();
    QFile::remove(runFile("srt"));
    QFile::remove(runFile("kln"));
}

void Run::reject(const Line& l, const char* why, const QString& value) {
    const QString reasonText = QString::fromUtf8(why);
    result.rejected << RejectedLine{l.text, reasonText, value};
    result.counters.count(reasonText);
    sidePending += sideRecord("R", {l.text, reasonText, value});
}

void Run::accept(const Line& l) {
    ++result.counters.transferred;
    sidePending += sideRecord("T", {l.text});
}

Line Run::parsed(const QString& text) const {
    Line l;
    l.text = text;
    if (text.trimmed().isEmpty())
        return l;
    l.fields = CutLine(text, opt.type);
    l.minute = LineMinutes(l.fields.timeText);
    l.day = LineDate(l.fields.dateText);
    return l;
}

void Run::handle(const Line& l) {
    if (l.text.trimmed().isEmpty())
        return;
    if (l.minute < 0)
        return reject(l, reason::InvalidTime, l.fields.timeText);
    if (!l.day.isValid() || l.day.year() < kFirstYear || l.day.year() > kLastYear)
        return reject(l, reason::InvalidDate, l.fields.dateText);

    const QString card = cardKey(l.fields.card);
    const auto person =
        card.trimmed().isEmpty() ? lookups.persons.end() : lookups.persons.find(card);
    const auto special = person != lookups.persons.end() || card.trimmed().isEmpty()
                             ? lookups.cards.end()
                             : lookups.cards.find(card);
    if (person == lookups.persons.end() && special == lookups.cards.end())
        return reject(l, reason::UndefinedCard, l.fields.card);

    const int groupCode = person != lookups.persons.end() ? person->second : state.lastGroup;
    const auto g = lookups.groups.find(groupCode);
    const GroupInfo* group = g == lookups.groups.end() ? nullptr : &*g;
    // A byte the code page leaves undefined cannot be stored as a terminal code.
    if (l.fields.terminalCode.contains(QChar(QChar::ReplacementCharacter)) ||
        (group && !group->terminalCode.isEmpty() && group->terminalCode != l.fields.terminalCode))
        return reject(l, reason::InvalidTerminal, l.fields.terminalCode);

    if (special != lookups.cards.end()) {
        if (state.lastCard == kNoCard)
            return reject(l, reason::InvalidSpecialCard, l.fields.card);
        if (applySpecialCard(l, *special))
            accept(l);
        return;
    }
    if (pairPersonLine(l, person->first, group)) {
        state.lastGroup = groupCode;
        accept(l);
    } else {
        state.lastCard = kNoCard;
        reject(l, reason::RepeatedCard, l.fields.timeText);
    }
}

bool isDuplicate(const std::vector<PairRow>& rows, const QDate& d, int minute, int tolerance) {
    for (const PairRow& r : rows) {
        if (r.entryDay == d && std::abs(ClockTextToMinutes(r.entryText) - minute) <= tolerance)
            return true;
        if (r.exitDay == d && std::abs(ClockTextToMinutes(r.exitText) - minute) <= tolerance)
            return true;
    }
    return false;
}

enum class Side { Entry, Exit };

struct PairChoice {
    Side side = Side::Entry;
    int row = -1; // SIRA of the row to complete; -1: a new row
};

PairChoice keyModeChoice(std::vector<PairRow> rows, const QDate& d, int t, bool entry) {
    if (entry) {
        std::erase_if(rows, [&](const PairRow& r) {
            return r.entryDay || !r.exitDay || (*r.exitDay != d && *r.exitDay != d.addDays(1));
        });
        std::stable_sort(rows.begin(), rows.end(), [](const PairRow& a, const PairRow& b) {
            return *a.exitDay != *b.exitDay ? *a.exitDay < *b.exitDay : a.exitMinute > b.exitMinute;
        });
        for (const PairRow& r : rows)
            if (r.exitMinute >= t)
                return {Side::Entry, r.sira};
        return {Side::Entry, -1};
    }
    std::erase_if(rows, [&](const PairRow& r) {
        return r.exitDay || !r.entryDay || (*r.entryDay != d && *r.entryDay != d.addDays(-1));
    });
    std::stable_sort(rows.begin(), rows.end(), [](const PairRow& a, const PairRow& b) {
        return *a.entryDay != *b.entryDay ? *a.entryDay < *b.entryDay
                                          : a.entryMinute > b.entryMinute;
    });
    return {Side::Exit, rows.empty() ? -1 : rows.front().sira};
}

// Without key mode the open rows around the line decide whether it is an entry or an exit.
PairChoice rowsDecideChoice(std::vector<PairRow> rows, const QDate& d, int t,
                            const GroupInfo* group) {
    const QDate before = d.addDays(-1), after = d.addDays(1);
    std::erase_if(rows, [&](const PairRow& r) {
        const bool openEntry =
            r.entryDay && !r.exitDay && (*r.entryDay == before || *r.entryDay == d);
        const bool exitOnly = !r.entryDay && r.exitDay && (*r.exitDay == d || *r.exitDay == after);
        return !openEntry && !exitOnly;
    });
    // Entry day, entry minute, exit day ascending (blanks first), exit minute descending.
    std::stable_sort(rows.begin(), rows.end(), [](const PairRow& a, const PairRow& b) {
        if (int c = compareAsc(a.entryDay, b.entryDay))
            return c < 0;
        if (a.entryDay && a.entryMinute != b.entryMinute)
            return a.entryMinute < b.entryMinute;
        if (int c = compareAsc(a.exitDay, b.exitDay))
            return c < 0;
        if (a.exitDay && a.exitMinute != b.exitMinute)
            return a.exitMinute > b.exitMinute;
        return a.sira < b.sira;
    });
    for (const PairRow& r : rows) {
        if (r.entryDay) {
            const int g = r.entryMinute;
            const int c = cutOffMinute(group, g);
            if (*r.entryDay == d && g >= c && t > c && g < t)
                return {Side::Exit, r.sira};
            if (*r.entryDay == before && g >= c && t < c)
                return {Side::Exit, r.sira};
            if (*r.entryDay == d && g < c && t < c && g < t)
                return {Side::Exit, r.sira};
        } else {
            if (*r.exitDay == after && r.exitMinute < cutOffMinute(group, t))
                return {Side::Entry, r.sira};
            if (*r.exitDay == d && r.exitMinute >= t)
                return {Side::Entry, r.sira};
        }
    }
    return {Side::Entry, -1};
}

bool Run::pairPersonLine(const Line& l, const QString& pkno, const GroupInfo* group) {
    const std::vector<PairRow> rows = pairs.rowsAround(pkno, l.day);
    const PairChoice choice =
        opt.keyMode ? keyModeChoice(rows, l.day, l.minute, opt.type.isEntryKey(l.fields.key))
                    : rowsDecideChoice(rows, l.day, l.minute, group);
    const bool entry = choice.side == Side::Entry;
    const int rounded = remapped(l.minute, entry ? 'G' : 'C');
    const int written = entry ? rounded : remapped(rounded, 'C');
    if (isDuplicate(rows, l.day, rounded, opt.tolerance))
        return false;

    const QString text = MinutesToClockText(written);
    const QString terminal = l.fields.terminalCode.left(10);
    if (choice.row < 0) {
        state.openRow = entry ? pairs.insertEntry(pkno, l.day, written, text, terminal)
                              : pairs.insertExit(pkno, l.day, written, text, terminal);
    } else if (entry) {
        pairs.setEntry(choice.row, pkno, l.day, written, text, terminal);
        state.openRow = -1;
    } else {
        pairs.setExit(choice.row, pkno, l.day, written, text, terminal);
        state.openRow = -1;
    }
    state.lastCard = pkno;
    state.lastMinute = rounded;
    return true;
}

bool Run::applySpecialCard(const Line& l, const SpecialCard& card) {
    const int t = l.minute;
    if (card.tolerance > 0 && t - state.lastMinute > card.tolerance) {
        reject(l, reason::SpecialCardTooLate, l.fields.timeText);
        return false;
    }
    if (!card.isLeaveCard()) {
        if (state.openRow < 1) {
            reject(l, reason::InvalidSpecialCard, l.fields.card);
            return false;
        }
        pairs.setDepartment(state.openRow, state.lastCard, card.field);
        state.openRow = -1;
        return true;
    }
    if (card.isWholeDay()) {
        const QVariant length = card.longest ? QVariant(*card.longest) : QVariant();
        const QVariant lengthText =
            card.longest ? QVariant(MinutesToHourText(*card.longest)) : QVariant();
        leaves.replaceDay(state.lastCard, l.day, card.field, length, lengthText,
                          card.paid.value_or(QString()), card.excuse.value_or(QString()));
        return true;
    }
    std::vector<LeaveRow> rows = leaves.hourlyAround(state.lastCard, l.day);
    for (const LeaveRow& r : rows) {
        const bool nearStart = r.start && r.day == l.day && std::abs(t - *r.start) <= opt.tolerance;
        const bool nearEnd = r.end && r.day == l.day && std::abs(t - *r.end) <= opt.tolerance;
        if (nearStart || nearEnd) {
            reject(l, reason::RepeatedSpecialCard, l.fields.timeText);
            return false;
        }
    }
    applyHourlyLeave(l, card, opt.keyMode && opt.type.isEntryKey(l.fields.key), std::move(rows));
    return true;
}

// Opens or closes an hourly leave of the last person with the minute of the card line; rows are
// that person's leaves around the line's day.
void Run::applyHourlyLeave(const Line& l, const SpecialCard& card, bool entryKey,
                           std::vector<LeaveRow> rows) {
    const int t = l.minute;
    const QDate d = l.day;
    const auto byDay = [](const LeaveRow& a, const LeaveRow& b) { return a.day < b.day; };
    std::stable_sort(rows.begin(), rows.end(), byDay);
    const QString& person = state.lastCard;
    const auto giveStart = [&](const LeaveRow& r) {
        leaves.setStart(person, r.sira, t, MinutesToClockText(t));
    };
    const auto giveEnd = [&](const LeaveRow& r) {
        leaves.setEnd(person, r.sira, t, MinutesToClockText(t));
    };
    // A leave with an end and no start, dated d with its end after t or dated the next day
    // with its end before t.
    const auto awaitsStart = [&](const LeaveRow& r) {
        return !r.start && r.end &&
               ((r.day == d && t < *r.end) || (r.day == d.addDays(1) && *r.end < t));
    };
    const QVariant plannedEnd =
        card.longest && *card.longest >= 1 ? QVariant(t + *card.longest) : QVariant();
    const QVariant plannedEndText =
        plannedEnd.isNull() ? QVariant() : QVariant(MinutesToClockText(plannedEnd.toInt()));
    const auto insertLeave = [&](QVariant startText, QVariant start, QVariant endText,
                                 QVariant end) {
        leaves.insert(person, card.field, d, card.paid.value_or(QString()),
                      card.excuse.value_or(QString()), startText, start, endText, end,
                      card.autoExit);
    };

    if (opt.keyMode && entryKey) {
        std::stable_sort(rows.begin(), rows.end(), [](const LeaveRow& a, const LeaveRow& b) {
            return a.day != b.day ? a.day < b.day : a.end.value_or(-1) > b.end.value_or(-1);
        });
        for (const LeaveRow& r : rows)
            if (awaitsStart(r))
                return giveStart(r);
        return insertLeave(MinutesToClockText(t), t, plannedEndText, plannedEnd);
    }
    if (opt.keyMode) {
        std::stable_sort(rows.begin(), rows.end(), [](const LeaveRow& a, const LeaveRow& b) {
            return a.day != b.day ? a.day < b.day : a.start.value_or(-1) > b.start.value_or(-1);
        });
        for (const LeaveRow& r : rows)
            if (r.start && !r.end &&
                ((r.day == d && *r.start < t) || (r.day == d.addDays(-1) && t < *r.start)))
                return giveEnd(r);
        // No open leave: it ends now and its start is unknown, so a later entry can give it.
        return insertLeave(QVariant(), QVariant(), MinutesToClockText(t), t);
    }
    // Rows decide: day, start (blanks first), end descending.
    std::stable_sort(rows.begin(), rows.end(), [](const LeaveRow& a, const LeaveRow& b) {
        if (a.day != b.day)
            return a.day < b.day;
        if (int c = compareAsc(a.start, b.start))
            return c < 0;
        return a.end.value_or(-1) > b.end.value_or(-1);
    });
    const GroupInfo* group = nullptr;
    if (const auto g = lookups.groups.find(state.lastGroup); g != lookups.groups.end())
        group = &*g;
    for (const LeaveRow& r : rows) {
        if (r.start && !r.end) {
            const int c = cutOffMinute(group, *r.start);
            if ((r.day == d && *r.start < t && c < t) ||
                (r.day == d.addDays(1) && *r.start > t && t < c))
                return giveEnd(r);
        } else if (awaitsStart(r)) {
            return giveStart(r);
        }
    }
    insertLeave(MinutesToClockText(t), t, plannedEndText, plannedEnd);
}

QString headerLine(const QDateTime& when) {
    return QStringLiteral("*********************************  ") +
           QLocale::system().toString(when, "dd MMMM yyyy dddd hh:mm:ss") +
           QStringLiteral(" ********************************");
}

class LogFile {
public:
    LogFile(const QString& path, const QDateTime& when) : file(path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!OpenPrivateFile(file, QIODevice::Append))
            throw std::runtime_error(
                QStringLiteral("%1 dosyası yazılamıyor.").arg(path).toStdString());
        add(headerLine(when));
    }
    void add(const QString& line) { file.write(ToWin1254(line) + "\r\n"); }

private:
    QFile file;
};

// The error files (monthly, then yearly) when any line was rejected, the transfer file when any
// line was transferred; each gets a header line with the time. The lines come from the run's
// side file, read once.
void WriteImportLogs(const ImportResult& result, QFile& side, qint64 sideLength,
                     const QDateTime& when) {
    std::optional<LogFile> monthly, yearly, transfer;
    if (result.counters.rejected() > 0) {
        monthly.emplace(MonthlyErrorFile(when.date()), when);
        yearly.emplace(ProgramPath(QStringLiteral("Temp/ER%1.Err").arg(when.date().year())), when);
    }
    if (result.counters.transferred > 0)
        transfer.emplace(ProgramPath("Temp/TR" + when.toString("MMyyyy") + ".Tnf"), when);
    side.seek(0);
    for (qint64 done = 0; done < sideLength && !side.atEnd();) {
        const QByteArray rec = side.readLine();
        done += rec.size();
        const QStringList f =
            QString::fromUtf8(rec.chopped(rec.endsWith('\n') ? 1 : 0)).split(QChar(0x1f));
        if (f.size() == 2 && f[0] == "T" && transfer) {
            transfer->add(f[1]);
        } else if (f.size() == 4 && f[0] == "R" && monthly) {
            monthly->add(f[1]);
            yearly->add(f[1]);
        }
    }
}

} // namespace

ImportResult TransactionImport::run(const ImportOptions& options, const ImportObserver& observer) {
    Run r(dm, options, observer);
    return r.run();
}

QString ImportActivityMessage(const ImportCounters& c) {
    return QStringLiteral("Saatten Bilgi Aktarma. Aktarılan Kayıt : %1 Tanımsız Kart : %2 "
                          "Geçersiz Tarih ve Saat : %3 Kart Tekrarı : %4")
        .arg(c.transferred)
        .arg(c.undefinedCard)
        .arg(c.invalidDateTime)
        .arg(c.repeated);
}

QString ImportSummaryText(const ImportCounters& c) {
    return QStringLiteral("Aktarilan Kayit Sayisi: %1; Tanimsiz Kart Sayisi: %2; Geçersiz Tarih ve "
                          "Saat: %3; Tekrar Eden Kart: %4; Geçersiz Terminal: %5; Geçersiz "
                          "Mazeret Karti: %6")
        .arg(c.transferred)
        .arg(c.undefinedCard)
        .arg(c.invalidDateTime)
        .arg(c.repeated)
        .arg(c.invalidTerminal)
        .arg(c.invalidSpecialCard);
}

QString LoadedDateText(const QDateTime& when) {
    return QLocale(QLocale::Turkish).toString(when, "dd MMMM yyyy dddd  hh:mm:ss");
}

QString MonthlyErrorFile(const QDate& day) {
    return ProgramPath(QStringLiteral("Temp/ER%1%2.Err")
                           .arg(QLocale::system().monthName(day.month()))
                           .arg(day.year()));
}

} // namespace terminals
