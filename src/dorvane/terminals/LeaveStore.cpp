/*
 * Keeps a per-person picture of ozelizin rows for one import run and queues its writes. begin ties
 * the statements to a transaction. readAhead and hourlyAround fill date windows with batched slot
 * queries. replaceDay, setStart, setEnd and insert change the cached rows and queue one parameter
 * slot each. flush posts the queued slots as blocks. A read always flushes first, so the select
 * sees the queued writes. finish flushes before ending the statements, and discard forgets
 * everything.
 */
#include "terminals/LeaveStore.h"

#include "db/SlotQueries.h"

#include <QStringList>

#include <algorithm>

namespace terminals {

namespace {

// Persons read in one round trip, writes in one block (a statement may name a table 256 times at
// most), row numbers taken at a time, days read beyond a line's day, rows kept in memory at most.
constexpr int kPersonsPerRead = 32;
constexpr int kWritesPerBlock = 16;
constexpr int kReservedNumbers = 1024;
constexpr int kDaysAhead = 14;
constexpr qsizetype kMostCachedRows = 100000;
// flush pads every block to kWritesPerBlock * kValuesPerWrite parameters, so this value must equal
// the fourteen parameters each slot declares in writeSql.
constexpr int kValuesPerWrite = 14; // its operation and thirteen values

// These values are the codes the write block tests: 1 replaces a day, 2 sets a start, 3 sets an
// end and 4 inserts.
enum Op { None, ReplaceDay, SetStart, SetEnd, Insert };

// readRound treats result column 0 as the index of the span within its round, and columns 1 to 7
// as the fields listed here in order.
QString readSql() {
    return db::SlotQuery("sira,tarih,basdakika,bitdakika,bassaat,bitsaat,suresaat "
                         "from ozelizin where pkno=? and tarih>=? and tarih<=?",
                         kPersonsPerRead);
}

// Each slot: operation, row number, person, field, day, duration, duration text, start, start
// text, end, end text, paid, excuse, automatic exit.
QString writeSql() {
    // For op 1, every row of the person on that day is deleted and one row with a duration is
    // inserted. Op 4 inserts an hourly leave with its start, end and automatic exit. A padded slot
    // has a null op, so it matches no branch.
    return db::SlotBlock(
        "o%1 integer = ?, s%1 integer = ?, p%1 varchar(5) = ?, f%1 integer = ?, "
        "d%1 timestamp = ?, u%1 integer = ?, ut%1 varchar(5) = ?, b%1 integer = ?, "
        "bt%1 varchar(5) = ?, e%1 integer = ?, et%1 varchar(5) = ?, "
        "y%1 varchar(10) = ?, m%1 varchar(15) = ?, a%1 varchar(2) = ?",
        "if (o%1 = 1) then begin "
        "delete from ozelizin where pkno=:p%1 and tarih=:d%1; "
        "insert into ozelizin(sira,pkno,ebalan,suredakika,suresaat,tarih,tip,mazeret) "
        "values(:s%1,:p%1,:f%1,:u%1,:ut%1,:d%1,:y%1,:m%1); end "
        "else if (o%1 = 2) then update ozelizin set bassaat=:bt%1,basdakika=:b%1 "
        "where pkno=:p%1 and sira=:s%1; "
        "else if (o%1 = 3) then update ozelizin set bitsaat=:et%1,bitdakika=:e%1 "
        "where pkno=:p%1 and sira=:s%1; "
        "else if (o%1 = 4) then insert into ozelizin(sira,pkno,ebalan,tarih,tip,"
        "mazeret,bassaat,basdakika,bitsaat,bitdakika,otocik) "
        "values(:s%1,:p%1,:f%1,:d%1,:y%1,:m%1,:bt%1,:b%1,:et%1,:e%1,:a%1);",
        kWritesPerBlock);
}

} // namespace

LeaveStore::LeaveStore() : rowNumbers(QStringLiteral("ozelizin_sira"), kReservedNumbers) {}

void LeaveStore::begin(db::Transaction& t, db::BackgroundWrites& writes) {
    statements.begin(t, writes);
}

void LeaveStore::finish() {
    flush();
    statements.end();
}

// The windows are cleared because they hold the effects of writes that the rollback undoes.
void LeaveStore::discard() {
    statements.abandon();
    windows.clear();
    cachedRows = 0;
    pending.clear();
}

// Each person needs the day before their first day through the day after their last. For example,
// days 10 to 12 need 9 to 13, and when they are not covered, 9 to 27 are read.
void LeaveStore::readAhead(const std::vector<PersonDays>& persons) {
    std::vector<Span> spans;
    for (const PersonDays& p : persons)
        if (!covered(p.pkno, p.first.addDays(-1), p.last.addDays(1)))
            spans.push_back(Span{p.pkno, p.first.addDays(-1), p.last.addDays(1 + kDaysAhead)});
    read(spans);
}

bool LeaveStore::covered(const QString& pkno, const QDate& first, const QDate& last) const {
    const auto w = windows.constFind(pkno);
    return w != windows.constEnd() && w->first <= first && last <= w->last;
}

// The size cap is checked before reading, so the cache can pass kMostCachedRows until the next
// read. For example, 70 spans are read in rounds of 32, 32 and 6.
void LeaveStore::read(const std::vector<Span>& spans) {
    if (spans.empty())
        return;
    flush();
    if (cachedRows > kMostCachedRows) {
        windows.clear();
        cachedRows = 0;
    }
    for (size_t start = 0; start < spans.size(); start += kPersonsPerRead)
        readRound(
            std::vector<Span>(spans.begin() + start,
                              spans.begin() + std::min(spans.size(), start + kPersonsPerRead)));
}

// Every span resets its person's window and takes that window's rows off the count before the
// select, so a span replaces what was known. It never extends it.
void LeaveStore::readRound(const std::vector<Span>& spans) {
    static const QString sql = readSql();
    db::Params params;
    for (const Span& s : spans) {
        params << s.pkno << s.from << s.to;
        Window& w = windows[s.pkno];
        cachedRows -= qsizetype(w.rows.size());
        w = Window{s.from, s.to, {}};
    }
    params.resize(kPersonsPerRead * 3); // the slots without a person read nothing
    const db::Rows rows = statements.select(RunStatements::Read, sql, params);
    for (const QVariantList& v : rows.data) {
        LeaveRow r;
        r.sira = v[1].toInt();
        r.day = v[2].toDate();
        if (!v[5].isNull())
            r.start = v[3].toInt();
        if (!v[6].isNull())
            r.end = v[4].toInt();
        r.hasDuration = !v[7].isNull();
        windows[spans[size_t(v[0].toInt())].pkno].rows.push_back(r);
    }
    cachedRows += rows.size();
}

std::vector<LeaveRow> LeaveStore::hourlyAround(const QString& pkno, const QDate& d) {
    const QDate first = d.addDays(-1), last = d.addDays(1);
    if (!covered(pkno, first, last))
        read({Span{pkno, first, last.addDays(kDaysAhead)}});
    std::vector<LeaveRow> out;
    // The window is present here, because the read above creates it whenever it is missing.
    for (const LeaveRow& r : windows.constFind(pkno)->rows)
        if (first <= r.day && r.day <= last && !r.hasDuration)
            out.push_back(r);
    return out;
}

// This returns null when the person has no window or d lies outside it. The change then goes only
// to the database, and a later read picks it up.
LeaveStore::Window* LeaveStore::windowHolding(const QString& pkno, const QDate& d) {
    const auto w = windows.find(pkno);
    return w != windows.end() && w->first <= d && d <= w->last ? &*w : nullptr;
}

LeaveRow* LeaveStore::cachedRow(const QString& pkno, int sira) {
    const auto w = windows.find(pkno);
    if (w == windows.end())
        return nullptr;
    const auto r = std::find_if(w->rows.begin(), w->rows.end(),
                                [&](const LeaveRow& row) { return row.sira == sira; });
    return r == w->rows.end() ? nullptr : &*r;
}

void LeaveStore::replaceDay(const QString& pkno, const QDate& d, int field, const QVariant& length,
                            const QVariant& lengthText, const QVariant& paid,
                            const QVariant& excuse) {
    const int sira = rowNumbers.next(statements);
    // All cached rows of day d give way to one row. With three rows on d, the size changes by -2,
    // and cachedRows follows that change.
    if (Window* w = windowHolding(pkno, d)) {
        const qsizetype before = qsizetype(w->rows.size());
        std::erase_if(w->rows, [&](const LeaveRow& r) { return r.day == d; });
        LeaveRow r;
        r.sira = sira;
        r.day = d;
        r.hasDuration = !lengthText.isNull();
        w->rows.push_back(r);
        cachedRows += qsizetype(w->rows.size()) - before;
    }
    queue({int(ReplaceDay), sira, pkno, field, d, length, lengthText, QVariant(), QVariant(),
           QVariant(), QVariant(), paid, excuse, QVariant()});
}

void LeaveStore::setStart(const QString& pkno, int sira, int minute, const QString& text) {
    // The write is queued even when the row is not cached.
    if (LeaveRow* r = cachedRow(pkno, sira))
        r->start = minute;
    queue({int(SetStart), sira, pkno, QVariant(), QVariant(), QVariant(), QVariant(), minute, text,
           QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
}

void LeaveStore::setEnd(const QString& pkno, int sira, int minute, const QString& text) {
    if (LeaveRow* r = cachedRow(pkno, sira))
        r->end = minute;
    queue({int(SetEnd), sira, pkno, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
           QVariant(), minute, text, QVariant(), QVariant(), QVariant()});
}

void LeaveStore::insert(const QString& pkno, int field, const QDate& d, const QVariant& paid,
                        const QVariant& excuse, const QVariant& startText, const QVariant& start,
                        const QVariant& endText, const QVariant& end, const QVariant& autoExit) {
    const int sira = rowNumbers.next(statements);
    if (Window* w = windowHolding(pkno, d)) {
        LeaveRow r;
        r.sira = sira;
        r.day = d;
        // The same rule as readRound applies: a start counts only when its text is present.
        if (!startText.isNull())
            r.start = start.toInt();
        if (!endText.isNull())
            r.end = end.toInt();
        w->rows.push_back(r);
        ++cachedRows;
    }
    queue({int(Insert), sira, pkno, field, d, QVariant(), QVariant(), start, startText, end,
           endText, paid, excuse, autoExit});
}

void LeaveStore::queue(db::Params slot) {
    pending.push_back(std::move(slot));
    // Sixteen queued slots fill a block, so it is posted at once.
    if (int(pending.size()) >= kWritesPerBlock)
        flush();
}

void LeaveStore::flush() {
    static const QString sql = writeSql();
    // Each group of up to kWritesPerBlock slots becomes one posted statement. With nothing
    // pending, nothing is posted.
    for (size_t start = 0; start < pending.size(); start += kWritesPerBlock) {
        db::Params params;
        for (size_t i = start; i < std::min(pending.size(), start + kWritesPerBlock); ++i)
            params << pending[i];
        params.resize(kWritesPerBlock * kValuesPerWrite); // the slots left over do nothing
        statements.post(RunStatements::Write, sql, std::move(params));
    }
    pending.clear();
}

} // namespace terminals
