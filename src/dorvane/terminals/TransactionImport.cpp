#include "terminals/TransactionImport.h"

#include "common/Conversion.h"
#include "common/Win1254.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "rules/Rounding.h"
#include "rules/WorkGroups.h"
#include "terminals/ImportCheckpoint.h"
#include "terminals/SpecialCards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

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

int intOr(const QVariant& v, int fallback) {
    return v.isNull() ? fallback : v.toInt();
}

Lookups loadLookups(TDmod& dm, db::Transaction& tr) {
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

struct PairRow {
    int sira = 0;
    std::optional<QDate> entryDay;
    int entryMinute = 0;
    QString entryText;
    std::optional<QDate> exitDay;
    int exitMinute = 0;
    QString exitText;
};

std::optional<QDate> dayOf(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDate();
}

// Ascending with blanks first, as the database orders them.
template <typename T> int compareAsc(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

struct LeaveRow {
    int sira = 0;
    QDate day;
    std::optional<int> start;
    std::optional<int> end;
    bool hasDuration = false;
};

// ------------------------------------------------------------------ the run

struct Line {
    QString text;
    LineFields fields;
    QDate day;
    int minute = 0;
};

class Run {
public:
    Run(TDmod& dm, const ImportOptions& o, const ImportObserver& obs)
        : dm(dm), opt(o), observer(obs) {}

    ImportResult run();

private:
    struct Statements {
        db::Statement pairs, insertEntry, insertExit, setEntry, setExit, setDepartment;
        db::Statement leaves, deleteDayLeaves, insertDayLeave, setLeaveStart, setLeaveEnd,
            insertLeave;
    };

    bool readFile();
    void startFresh();
    bool prepareFile();
    void openBatch();
    void commitBatch(qint64 offset, qint64 lines);
    void restoreSideRecords();
    void appendSide(const QByteArray& record);
    void handle(const QString& text);
    void reject(const Line& l, const char* why, const QString& value);
    void accept(const Line& l);
    bool pairPersonLine(const Line& l, const QString& pkno, const GroupInfo* group);
    bool applySpecialCard(const Line& l, const SpecialCard& card);
    void applyHourlyLeave(const Line& l, const SpecialCard& card, bool entry);
    std::vector<PairRow> pairRowsAround(const QString& pkno, const QDate& d);
    std::vector<LeaveRow> leaveRowsAround(const QString& pkno, const QDate& d);
    int remapped(int minute, QChar kind) const;
    void finish();
    void emptyTransactionFile();

    TDmod& dm;
    ImportOptions opt;
    ImportObserver observer;

    QByteArray bytes;
    QString key;
    Checkpoint checkpoint;
    PrefixHash hash;
    ImportResult result;
    ImportResult committedResult;
    ImportState state;
    Lookups lookups;
    std::vector<rules::RemapRule> remapRules;
    std::optional<db::Transaction> tr;
    std::optional<Statements> st;
    int nextSira = 1;
    int nextLeaveSira = 1;
    QFile side;
    QByteArray sidePending;
};

QString sidePath(const QString& key) {
    return ProgramPath(QStringLiteral("Temp/Aktarim_%1.bkl").arg(key.left(16)));
}

QByteArray sideRecord(const QString& kind, const QStringList& fields) {
    return (kind + QChar(0x1f) + fields.join(QChar(0x1f)) + '\n').toUtf8();
}

int Run::remapped(int minute, QChar kind) const {
    return rules::RemapClockTime(remapRules, minute, QString(kind));
}

bool Run::readFile() {
    QFile f(opt.file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return true;
}

bool Run::prepareFile() {
    Extra();
    const ImportPreparation& p = opt.preparation;
    if (p.order) {
        const PrepResult r = pOrders(opt.file, p.orderPositions);
        if (!r.ok) {
            result.outcome = ImportOutcome::PreparationFailed;
            result.message = r.message;
            return false;
        }
    }
    if (p.accessTransfer) {
        const PrepResult r =
            pMSAccessTransfer(p.accessDatabase, p.accessTransferFile, p.accessBackupFolder);
        if (!r.ok && observer.warning)
            observer.warning(r.message);
    }
    if (p.copy) {
        const PrepResult r = pCopyFile(opt.file, p.copyFile);
        if (!r.ok) {
            result.outcome = ImportOutcome::PreparationFailed;
            result.message = r.message;
            return false;
        }
    }
    return true;
}

void Run::restoreSideRecords() {
    side.seek(0);
    const QByteArray all = side.read(checkpoint.sideLength);
    for (const QByteArray& rec : all.split('\n')) {
        if (rec.isEmpty())
            continue;
        const QStringList f = QString::fromUtf8(rec).split(QChar(0x1f));
        if (f.size() == 2 && f[0] == "T") {
            result.transferred << f[1];
            ++result.counters.transferred;
        } else if (f.size() == 4 && f[0] == "R") {
            result.rejected << RejectedLine{f[1], f[2], f[3]};
            result.counters.count(f[2]);
        }
    }
}

void Run::appendSide(const QByteArray& record) {
    sidePending += record;
}

void Run::openBatch() {
    tr.emplace(dm.begin());
    st.emplace(Statements{
        tr->prepare(
            "select sira,gtarih,gdakika,gsaat,ctarih,cdakika,csaat from gircik "
            "where (pkno=? and gtarih>=? and gtarih<=?) or (pkno=? and ctarih>=? and ctarih<=?)"),
        tr->prepare("insert into gircik(sira,pkno,gtarih,gdakika,gsaat,mkod) values(?,?,?,?,?,?)"),
        tr->prepare("insert into gircik(sira,pkno,ctarih,cdakika,csaat,mkod) values(?,?,?,?,?,?)"),
        tr->prepare("update gircik set gtarih=?,gdakika=?,gsaat=? where sira=?"),
        tr->prepare("update gircik set ctarih=?,cdakika=?,csaat=? where sira=?"),
        tr->prepare("update gircik set bolum=? where sira=? and pkno=?"),
        tr->prepare("select sira,tarih,basdakika,bitdakika,bassaat,bitsaat,suresaat from ozelizin "
                    "where pkno=? and tarih>=? and tarih<=?"),
        tr->prepare("delete from ozelizin where pkno=? and tarih=?"),
        tr->prepare("insert into ozelizin(sira,pkno,ebalan,suredakika,suresaat,tarih,tip,mazeret) "
                    "values(?,?,?,?,?,?,?,?)"),
        tr->prepare("update ozelizin set bassaat=?,basdakika=? where pkno=? and sira=?"),
        tr->prepare("update ozelizin set bitsaat=?,bitdakika=? where pkno=? and sira=?"),
        tr->prepare("insert into ozelizin(sira,pkno,ebalan,tarih,tip,mazeret,bassaat,basdakika,"
                    "bitsaat,bitdakika,otocik) values(?,?,?,?,?,?,?,?,?,?,?)"),
    });
}

// Side records first, then the checkpoint that counts them, in the batch's transaction.
void Run::commitBatch(qint64 offset, qint64 lines) {
    side.seek(checkpoint.sideLength);
    side.write(sidePending);
    side.flush();
    ::fsync(side.handle());
    checkpoint.sideLength += sidePending.size();
    sidePending.clear();
    checkpoint.offset = offset;
    checkpoint.lines = lines;
    checkpoint.hash = hash.text();
    checkpoint.state = state;
    SaveCheckpoint(*tr, checkpoint);
    st.reset();
    tr->commit();
    tr.reset();
    committedResult = result;
}

void Run::startFresh() {
    checkpoint = Checkpoint{};
    checkpoint.fileKey = key;
    checkpoint.type = opt.type.name;
}

ImportResult Run::run() {
    if (!QFileInfo::exists(opt.file)) {
        result.outcome = ImportOutcome::FileMissing;
        return result;
    }
    key = CheckpointKey(opt.file);
    if (!readFile()) {
        result.outcome = ImportOutcome::FileUnreadable;
        return result;
    }
    side.setFileName(sidePath(key));
    QDir().mkpath(QFileInfo(side).absolutePath());
    if (!side.open(QIODevice::ReadWrite)) {
        result.outcome = ImportOutcome::PreparationFailed;
        result.message = QStringLiteral("%1 dosyası yazılamıyor.").arg(side.fileName());
        return result;
    }

    const std::optional<Checkpoint> saved = LoadCheckpoint(dm, key);
    const bool resume = saved && saved->type == opt.type.name && saved->offset <= bytes.size() &&
                        PrefixHashOf(bytes, saved->offset) == saved->hash;
    if (resume) {
        checkpoint = *saved;
        state = checkpoint.state;
        hash.add(bytes.constData(), checkpoint.offset);
        restoreSideRecords();
        side.resize(checkpoint.sideLength);
        result.resumed = true;
        Extra();
    } else {
        if (saved)
            RemoveCheckpoint(dm, key);
        side.resize(0);
        startFresh();
        if (!prepareFile() || !readFile()) {
            if (result.outcome == ImportOutcome::Completed)
                result.outcome = ImportOutcome::FileUnreadable;
            return result;
        }
    }
    committedResult = result;

    const qint64 total = FileLineCount(opt.file);
    {
        db::Transaction lookupTr = dm.begin();
        lookups = loadLookups(dm, lookupTr);
        nextSira = intOr(lookupTr.scalar("select max(sira) from gircik"), 0) + 1;
        nextLeaveSira = intOr(lookupTr.scalar("select max(sira) from ozelizin"), 0) + 1;
        lookupTr.commit();
    }
    remapRules = rules::RemapRules(dm).inSourceOrder();

    qint64 offset = checkpoint.offset;
    qint64 lines = checkpoint.lines;
    int inBatch = 0;
    openBatch();
    while (offset < bytes.size()) {
        if (observer.stopRequested && observer.stopRequested()) {
            st.reset();
            tr.reset(); // rolls the uncommitted lines back
            committedResult.outcome = ImportOutcome::Stopped;
            return committedResult;
        }
        qint64 end = bytes.indexOf('\n', offset);
        end = end < 0 ? bytes.size() : end + 1;
        QByteArray raw = bytes.mid(offset, end - offset);
        hash.add(raw.constData(), raw.size());
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        handle(FromWin1254(raw));
        offset = end;
        ++lines;
        if (observer.progress)
            observer.progress(lines, total);
        if (++inBatch >= opt.batchLines && offset < bytes.size()) {
            commitBatch(offset, lines);
            openBatch();
            inBatch = 0;
        }
    }
    commitBatch(offset, lines);
    finish();
    return result;
}

void Run::finish() {
    const QDateTime now = QDateTime::currentDateTime();
    Settings settings(opt.settingsFile);
    settings.setValue("Transfer/LoadedDate", LoadedDateText(now));
    WriteImportLogs(result, now);
    emptyTransactionFile();
    RemoveCheckpoint(dm, key);
    side.close();
    side.remove();
}

// Lines a collector appended while the import ran stay in the file for the next import.
void Run::emptyTransactionFile() {
    QFile f(opt.file);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error(
            QStringLiteral("%1 dosyası boşaltılamadı.").arg(opt.file).toStdString());
    const QByteArray all = f.readAll();
    if (!all.startsWith(bytes))
        return; // replaced meanwhile: its lines are not the ones imported
    const QByteArray tail = all.mid(bytes.size());
    f.resize(0);
    f.seek(0);
    f.write(tail);
}

void Run::reject(const Line& l, const char* why, const QString& value) {
    const QString reasonText = QString::fromUtf8(why);
    result.rejected << RejectedLine{l.text, reasonText, value};
    result.counters.count(reasonText);
    appendSide(sideRecord("R", {l.text, reasonText, value}));
}

void Run::accept(const Line& l) {
    result.transferred << l.text;
    ++result.counters.transferred;
    appendSide(sideRecord("T", {l.text}));
}

void Run::handle(const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    Line l;
    l.text = text;
    l.fields = CutLine(text, opt.type);
    l.minute = LineMinutes(l.fields.timeText);
    if (l.minute < 0)
        return reject(l, reason::InvalidTime, l.fields.timeText);
    l.day = LineDate(l.fields.dateText);
    if (!l.day.isValid())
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
    if (group && !group->terminalCode.isEmpty() && group->terminalCode != l.fields.terminalCode)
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

std::vector<PairRow> Run::pairRowsAround(const QString& pkno, const QDate& d) {
    const QDate before = d.addDays(-1), after = d.addDays(1);
    const db::Rows rows = st->pairs.select({pkno, before, after, pkno, before, after});
    std::vector<PairRow> out;
    for (int i = 0; i < rows.size(); ++i) {
        PairRow r;
        r.sira = rows.value(i, 0).toInt();
        r.entryDay = dayOf(rows.value(i, 1));
        r.entryMinute = rows.value(i, 2).toInt();
        r.entryText = rows.value(i, 3).toString();
        r.exitDay = dayOf(rows.value(i, 4));
        r.exitMinute = rows.value(i, 5).toInt();
        r.exitText = rows.value(i, 6).toString();
        out.push_back(r);
    }
    return out;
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
    const std::vector<PairRow> rows = pairRowsAround(pkno, l.day);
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
        db::Statement& insert = entry ? st->insertEntry : st->insertExit;
        insert.exec({nextSira, pkno, l.day, written, text, terminal});
        state.openRow = nextSira++;
    } else {
        (entry ? st->setEntry : st->setExit).exec({l.day, written, text, choice.row});
        state.openRow = -1;
    }
    state.lastCard = pkno;
    state.lastMinute = rounded;
    return true;
}

std::vector<LeaveRow> Run::leaveRowsAround(const QString& pkno, const QDate& d) {
    const db::Rows rows = st->leaves.select({pkno, d.addDays(-1), d.addDays(1)});
    std::vector<LeaveRow> out;
    for (int i = 0; i < rows.size(); ++i) {
        LeaveRow r;
        r.sira = rows.value(i, 0).toInt();
        r.day = rows.value(i, 1).toDate();
        if (!rows.value(i, 4).isNull())
            r.start = rows.value(i, 2).toInt();
        if (!rows.value(i, 5).isNull())
            r.end = rows.value(i, 3).toInt();
        r.hasDuration = !rows.value(i, 6).isNull();
        out.push_back(r);
    }
    std::erase_if(out, [](const LeaveRow& r) { return r.hasDuration; });
    return out;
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
        st->setDepartment.exec({card.field, state.openRow, state.lastCard});
        state.openRow = -1;
        return true;
    }
    if (card.isWholeDay()) {
        const QVariant length = card.longest ? QVariant(*card.longest) : QVariant();
        const QVariant lengthText =
            card.longest ? QVariant(MinutesToHourText(*card.longest)) : QVariant();
        st->deleteDayLeaves.exec({state.lastCard, l.day});
        st->insertDayLeave.exec({nextLeaveSira++, state.lastCard, card.field, length, lengthText,
                                 l.day, card.paid.value_or(QString()),
                                 card.excuse.value_or(QString())});
        return true;
    }
    for (const LeaveRow& r : leaveRowsAround(state.lastCard, l.day)) {
        const bool nearStart = r.start && r.day == l.day && std::abs(t - *r.start) <= opt.tolerance;
        const bool nearEnd = r.end && r.day == l.day && std::abs(t - *r.end) <= opt.tolerance;
        if (nearStart || nearEnd) {
            reject(l, reason::RepeatedSpecialCard, l.fields.timeText);
            return false;
        }
    }
    applyHourlyLeave(l, card, opt.keyMode && opt.type.isEntryKey(l.fields.key));
    return true;
}

// Opens or closes an hourly leave of the last person with the minute of the card line.
void Run::applyHourlyLeave(const Line& l, const SpecialCard& card, bool entryKey) {
    const int t = l.minute;
    const QDate d = l.day;
    std::vector<LeaveRow> rows = leaveRowsAround(state.lastCard, d);
    const auto byDay = [](const LeaveRow& a, const LeaveRow& b) { return a.day < b.day; };
    std::stable_sort(rows.begin(), rows.end(), byDay);
    const QString& person = state.lastCard;
    const auto giveStart = [&](const LeaveRow& r) {
        st->setLeaveStart.exec({MinutesToClockText(t), t, person, r.sira});
    };
    const auto giveEnd = [&](const LeaveRow& r) {
        st->setLeaveEnd.exec({MinutesToClockText(t), t, person, r.sira});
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
        st->insertLeave.exec({nextLeaveSira++, person, card.field, d, card.paid.value_or(QString()),
                              card.excuse.value_or(QString()), startText, start, endText, end,
                              card.autoExit});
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

void appendLines(const QString& path, const QStringList& lines, const QDateTime& when) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::Append))
        throw std::runtime_error(QStringLiteral("%1 dosyası yazılamıyor.").arg(path).toStdString());
    QByteArray out = ToWin1254(headerLine(when)) + "\r\n";
    for (const QString& l : lines)
        out += ToWin1254(l) + "\r\n";
    f.write(out);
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

QString LoadedDateText(const QDateTime& when) {
    return QLocale(QLocale::Turkish).toString(when, "dd MMMM yyyy dddd  hh:mm:ss");
}

QString MonthlyErrorFile(const QDate& day) {
    return ProgramPath(QStringLiteral("Temp/ER%1%2.Err")
                           .arg(QLocale::system().monthName(day.month()))
                           .arg(day.year()));
}

void WriteImportLogs(const ImportResult& result, const QDateTime& when) {
    if (result.counters.rejected() > 0) {
        QStringList lines;
        for (const RejectedLine& r : result.rejected)
            lines << r.line;
        appendLines(MonthlyErrorFile(when.date()), lines, when);
        appendLines(ProgramPath(QStringLiteral("Temp/ER%1.Err").arg(when.date().year())), lines,
                    when);
    }
    if (result.counters.transferred > 0)
        appendLines(ProgramPath("Temp/TR" + when.toString("MMyyyy") + ".Tnf"), result.transferred,
                    when);
}

} // namespace terminals
