#include "terminals/PairStore.h"

#include <QStringList>

#include <algorithm>

namespace terminals {

namespace {

// Persons read in one round trip, rows written in one block (a statement may name a table 256
// times at most), row numbers taken at a time.
constexpr int kPersonsPerRead = 32;
constexpr int kWritesPerBlock = 24;
constexpr int kReservedNumbers = 4096;
// Days read beyond the last day of a person's coming lines.
constexpr int kDaysAhead = 7;
// Rows kept in memory at most; beyond, the store forgets them and reads again.
constexpr qsizetype kMostCachedRows = 300000;

QString readSql() {
    QStringList parts;
    for (int i = 0; i < kPersonsPerRead; ++i)
        parts << QStringLiteral(
            "select pkno,sira,gtarih,gdakika,gsaat,ctarih,cdakika,csaat from gircik "
            "where (pkno=? and gtarih>=? and gtarih<=?) or (pkno=? and ctarih>=? and ctarih<=?)");
    return parts.join(QStringLiteral(" union all "));
}

// One block of writes: each slot is an operation code and its values; code 0 does nothing.
// A side is only given to a row whose side is still empty: when another program completed or
// deleted the row meanwhile, the line starts a row of its own instead of being lost.
QString writeSql() {
    QStringList params, body;
    for (int i = 0; i < kWritesPerBlock; ++i) {
        params << QStringLiteral("o%1 integer = ?, s%1 integer = ?, p%1 varchar(5) = ?, "
                                 "d%1 timestamp = ?, n%1 integer = ?, t%1 varchar(5) = ?, "
                                 "k%1 varchar(10) = ?")
                      .arg(i);
        body
            << QStringLiteral(
                   "if (o%1 = 1) then insert into gircik(sira,pkno,gtarih,gdakika,gsaat,mkod) "
                   "values(:s%1,:p%1,:d%1,:n%1,:t%1,:k%1); "
                   "else if (o%1 = 2) then insert into gircik(sira,pkno,ctarih,cdakika,csaat,mkod) "
                   "values(:s%1,:p%1,:d%1,:n%1,:t%1,:k%1); "
                   "else if (o%1 = 3) then begin "
                   "update gircik set gtarih=:d%1,gdakika=:n%1,gsaat=:t%1 "
                   "where sira=:s%1 and pkno=:p%1 and gtarih is null; "
                   "if (row_count = 0) then "
                   "insert into gircik(sira,pkno,gtarih,gdakika,gsaat,mkod) "
                   "values(gen_id(gircik_sira, 1),:p%1,:d%1,:n%1,:t%1,:k%1); end "
                   "else if (o%1 = 4) then begin "
                   "update gircik set ctarih=:d%1,cdakika=:n%1,csaat=:t%1 "
                   "where sira=:s%1 and pkno=:p%1 and ctarih is null; "
                   "if (row_count = 0) then "
                   "insert into gircik(sira,pkno,ctarih,cdakika,csaat,mkod) "
                   "values(gen_id(gircik_sira, 1),:p%1,:d%1,:n%1,:t%1,:k%1); end "
                   "else if (o%1 = 5) then update gircik set bolum=:n%1 "
                   "where sira=:s%1 and pkno=:p%1;")
                   .arg(i);
    }
    return QStringLiteral("execute block (%1) as begin %2 end")
        .arg(params.join(QStringLiteral(", ")), body.join(QLatin1Char(' ')));
}

std::optional<QDate> dayOf(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDate();
}

bool within(const std::optional<QDate>& day, const QDate& first, const QDate& last) {
    return day && first <= *day && *day <= last;
}

} // namespace

PairStore::PairStore() : rowNumbers(QStringLiteral("gircik_sira"), kReservedNumbers) {}

void PairStore::begin(db::Transaction& t, BackgroundWrites& writes) {
    statements.begin(t, writes);
}

void PairStore::finish() {
    flush();
    statements.end();
}

void PairStore::discard() {
    statements.abandon();
    windows.clear();
    cachedRows = 0;
    pending.clear();
}

void PairStore::readAhead(const std::vector<PersonDays>& persons) {
    flush();
    if (cachedRows > kMostCachedRows) {
        windows.clear();
        cachedRows = 0;
    }
    std::vector<Span> spans;
    for (const PersonDays& p : persons)
        if (std::optional<Span> s = missing(p.pkno, p.first.addDays(-1), p.last.addDays(1)))
            spans.push_back(*s);
    // Spans that lie close together share a round trip.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.from < b.from; });
    for (size_t i = 0; i < spans.size(); i += kPersonsPerRead)
        read(std::vector<Span>(spans.begin() + i,
                               spans.begin() + std::min(spans.size(), i + kPersonsPerRead)));
}

// What must be read so that the rows of pkno between first and last are known: the days after
// the known ones when the known ones reach first, all of them otherwise. Days ahead are read at
// once, since the lines of a terminal come in the order of time.
std::optional<PairStore::Span> PairStore::missing(const QString& pkno, const QDate& first,
                                                  const QDate& last) const {
    const auto w = windows.constFind(pkno);
    if (w != windows.constEnd() && w->first <= first && last <= w->last)
        return std::nullopt;
    const QDate to = last.addDays(kDaysAhead);
    if (w != windows.constEnd() && w->first <= first && first <= w->last.addDays(1))
        return Span{pkno, w->last.addDays(1), to, true};
    return Span{pkno, first, to, false};
}

void PairStore::read(const std::vector<Span>& spans) {
    static const QString sql = readSql();
    db::Params params;
    for (int i = 0; i < kPersonsPerRead; ++i) {
        if (i < int(spans.size())) {
            const Span& s = spans[i];
            params << s.pkno << s.from << s.to << s.pkno << s.from << s.to;
            Window& w = windows[s.pkno];
            if (s.extends) {
                w.last = s.to;
            } else {
                cachedRows -= qsizetype(w.rows.size());
                w = Window{s.from, s.to, {}};
            }
        } else {
            params << QVariant() << QVariant() << QVariant() << QVariant() << QVariant()
                   << QVariant();
        }
    }
    const db::Rows rows = statements.select(RunStatements::Read, sql, params);
    for (int i = 0; i < rows.size(); ++i) {
        PairRow r;
        r.sira = rows.value(i, 1).toInt();
        r.entryDay = dayOf(rows.value(i, 2));
        r.entryMinute = rows.value(i, 3).toInt();
        r.entryText = rows.value(i, 4).toString();
        r.exitDay = dayOf(rows.value(i, 5));
        r.exitMinute = rows.value(i, 6).toInt();
        r.exitText = rows.value(i, 7).toString();
        Window& w = windows[rows.value(i, 0).toString()];
        // A row known already reaches into the added days with its other side.
        if (std::none_of(w.rows.begin(), w.rows.end(),
                         [&](const PairRow& known) { return known.sira == r.sira; })) {
            w.rows.push_back(r);
            ++cachedRows;
        }
    }
}

std::vector<PairRow> PairStore::rowsAround(const QString& pkno, const QDate& d) {
    const QDate first = d.addDays(-1), last = d.addDays(1);
    if (const std::optional<Span> s = missing(pkno, first, last)) {
        flush();
        read({*s});
    }
    std::vector<PairRow> out;
    for (const PairRow& r : windows.constFind(pkno)->rows)
        if (within(r.entryDay, first, last) || within(r.exitDay, first, last))
            out.push_back(r);
    return out;
}

int PairStore::insert(Op op, const QString& pkno, const QDate& d, int minute, const QString& text,
                      const QString& terminal) {
    const int sira = rowNumbers.next(statements);
    pending.push_back(Write{op, sira, pkno, d, minute, text, terminal});
    const auto w = windows.find(pkno);
    if (w != windows.end() && w->first <= d && d <= w->last) {
        PairRow r;
        r.sira = sira;
        if (op == Op::InsertEntry) {
            r.entryDay = d;
            r.entryMinute = minute;
            r.entryText = text;
        } else {
            r.exitDay = d;
            r.exitMinute = minute;
            r.exitText = text;
        }
        w->rows.push_back(r);
        ++cachedRows;
    }
    if (int(pending.size()) >= kWritesPerBlock)
        flush();
    return sira;
}

PairRow* PairStore::cachedRow(const QString& pkno, int sira) {
    const auto w = windows.find(pkno);
    if (w == windows.end())
        return nullptr;
    const auto r = std::find_if(w->rows.begin(), w->rows.end(),
                                [&](const PairRow& row) { return row.sira == sira; });
    return r == w->rows.end() ? nullptr : &*r;
}

void PairStore::update(Op op, int sira, const QString& pkno, const QDate& d, int minute,
                       const QString& text, const QString& terminal) {
    pending.push_back(Write{op, sira, pkno, d, minute, text, terminal});
    if (PairRow* r = cachedRow(pkno, sira)) {
        if (op == Op::SetEntry) {
            r->entryDay = d;
            r->entryMinute = minute;
            r->entryText = text;
        } else {
            r->exitDay = d;
            r->exitMinute = minute;
            r->exitText = text;
        }
    }
    if (int(pending.size()) >= kWritesPerBlock)
        flush();
}

int PairStore::insertEntry(const QString& pkno, const QDate& d, int minute, const QString& text,
                           const QString& terminal) {
    return insert(Op::InsertEntry, pkno, d, minute, text, terminal);
}

int PairStore::insertExit(const QString& pkno, const QDate& d, int minute, const QString& text,
                          const QString& terminal) {
    return insert(Op::InsertExit, pkno, d, minute, text, terminal);
}

void PairStore::setEntry(int sira, const QString& pkno, const QDate& d, int minute,
                         const QString& text, const QString& terminal) {
    update(Op::SetEntry, sira, pkno, d, minute, text, terminal);
}

void PairStore::setExit(int sira, const QString& pkno, const QDate& d, int minute,
                        const QString& text, const QString& terminal) {
    update(Op::SetExit, sira, pkno, d, minute, text, terminal);
}

void PairStore::setDepartment(int sira, const QString& pkno, int department) {
    pending.push_back(Write{Op::SetDepartment, sira, pkno, {}, department, {}, {}});
    if (int(pending.size()) >= kWritesPerBlock)
        flush();
}

void PairStore::flush() {
    static const QString sql = writeSql();
    for (size_t start = 0; start < pending.size(); start += kWritesPerBlock) {
        db::Params params;
        for (size_t i = start; i < start + kWritesPerBlock; ++i) {
            if (i < pending.size()) {
                const Write& w = pending[i];
                params << int(w.op) << w.sira << w.pkno
                       << (w.day.isValid() ? QVariant(w.day) : QVariant()) << w.number
                       << (w.op == Op::SetDepartment ? QVariant() : QVariant(w.text))
                       << QVariant(w.terminal);
            } else {
                params << 0 << QVariant() << QVariant() << QVariant() << QVariant() << QVariant()
                       << QVariant();
            }
        }
        statements.post(RunStatements::Write, sql, std::move(params));
    }
    pending.clear();
}

} // namespace terminals
