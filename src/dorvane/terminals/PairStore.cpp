#include "terminals/PairStore.h"

#include "db/SlotQueries.h"

#include <QStringList>

#include <algorithm>

namespace terminals {

namespace {

// Persons read in one round trip, rows written in one block (a statement may name a table 256
// times at most), row numbers taken at a time.
constexpr int kPersonsPerRead = 32;
constexpr int kWritesPerBlock = 128;
constexpr int kReservedNumbers = 4096;
// A block's text: at most 8,191 characters (32,765 bytes of UTF-8 on the connection); one write
// takes at most 32 places and three texts of 5, 5 and 10 characters with their lengths.
constexpr int kLongestBlock = 8191;
constexpr int kLongestWrite = 32 + 7 + 7 + 12;
static_assert(kWritesPerBlock * kLongestWrite <= kLongestBlock);
// Days read beyond the last day of a person's coming lines.
constexpr int kDaysAhead = 7;
// Rows kept in memory at most; beyond, the store forgets them and reads again.
constexpr qsizetype kMostCachedRows = 300000;

QString readSql() {
    return db::SlotQuery(
        "sira,gtarih,gdakika,gsaat,ctarih,cdakika,csaat from gircik "
        "where (pkno=? and gtarih>=? and gtarih<=?) or (pkno=? and ctarih>=? and ctarih<=?)",
        kPersonsPerRead);
}

// One block of writes, given as one text: a statement with a slot of parameters per write may
// name a table 256 times at most, which kept blocks small. Each write is its operation code (one
// digit), row number (10 places), number (11 places) and day (10 places, blank for none), then
// its person, clock text and terminal, each its length in two digits and its characters, or
// "-1" for none (none of them is longer than 10).
// A side is only given to a row whose side is still empty: when another program completed or
// deleted the row meanwhile, the line starts a row of its own instead of being lost.
QString writeSql() {
    auto take = [](const char* variable) {
        return QStringLiteral("l = substring(w from i for 2); "
                              "if (l < 0) then %1 = null; "
                              "else %1 = substring(w from i + 2 for l); "
                              "i = i + 2 + maxvalue(l, 0); ")
            .arg(QLatin1String(variable));
    };
    return QStringLiteral(
               "execute block (w varchar(%1) character set win1254 = ?) as "
               "declare i integer = 1; declare l integer; declare o integer; "
               "declare s integer; declare p varchar(5); declare d timestamp; "
               "declare n integer; declare t varchar(5); declare k varchar(10); "
               "begin while (i < char_length(w)) do begin "
               "o = substring(w from i for 1); s = substring(w from i + 1 for 10); "
               "n = substring(w from i + 11 for 11); "
               "d = nullif(substring(w from i + 22 for 10), ''); i = i + 32; "
               "%2%3%4"
               "if (o = 1) then insert into gircik(sira,pkno,gtarih,gdakika,gsaat,mkod) "
               "values(:s,:p,:d,:n,:t,:k); "
               "else if (o = 2) then insert into gircik(sira,pkno,ctarih,cdakika,csaat,mkod) "
               "values(:s,:p,:d,:n,:t,:k); "
               "else if (o = 3) then begin "
               "update gircik set gtarih=:d,gdakika=:n,gsaat=:t "
               "where sira=:s and pkno=:p and gtarih is null; "
               "if (row_count = 0) then "
               "insert into gircik(sira,pkno,gtarih,gdakika,gsaat,mkod) "
               "values(gen_id(gircik_sira, 1),:p,:d,:n,:t,:k); end "
               "else if (o = 4) then begin "
               "update gircik set ctarih=:d,cdakika=:n,csaat=:t "
               "where sira=:s and pkno=:p and ctarih is null; "
               "if (row_count = 0) then "
               "insert into gircik(sira,pkno,ctarih,cdakika,csaat,mkod) "
               "values(gen_id(gircik_sira, 1),:p,:d,:n,:t,:k); end "
               "else if (o = 5) then update gircik set bolum=:n "
               "where sira=:s and pkno=:p; "
               "end end")
        .arg(kLongestBlock)
        .arg(take("p"), take("t"), take("k"));
}

void appendNumber(QString& out, int value, int places) {
    out += QString::number(value).rightJustified(places);
}

void appendText(QString& out, const QString& value) {
    if (value.size() < 10)
        out += QLatin1Char('0');
    out += QString::number(value.size());
    out += value;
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

void PairStore::begin(db::Transaction& t, db::BackgroundWrites& writes) {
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
    for (const Span& s : spans) {
        params << s.pkno << s.from << s.to << s.pkno << s.from << s.to;
        Window& w = windows[s.pkno];
        if (s.extends) {
            w.last = s.to;
        } else {
            cachedRows -= qsizetype(w.rows.size());
            w = Window{s.from, s.to, {}};
        }
    }
    params.resize(kPersonsPerRead * 6); // the slots without a person read nothing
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
        Window& w = windows[spans[size_t(rows.value(i, 0).toInt())].pkno];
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
    queue(Write{op, sira, pkno, d, minute, text, terminal});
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
    queue(Write{op, sira, pkno, d, minute, text, terminal});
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
    queue(Write{Op::SetDepartment, sira, pkno, {}, department, {}, {}});
}

void PairStore::queue(Write w) {
    pending.push_back(std::move(w));
    if (int(pending.size()) >= kWritesPerBlock)
        flush();
}

void PairStore::flush() {
    static const QString sql = writeSql();
    if (pending.empty())
        return;
    QString block;
    for (const Write& w : pending) {
        block += QChar(u'0' + int(w.op));
        appendNumber(block, w.sira, 10);
        appendNumber(block, w.number, 11);
        block += w.day.isValid() ? w.day.toString(Qt::ISODate) : QString(10, QLatin1Char(' '));
        appendText(block, w.pkno);
        if (w.op == Op::SetDepartment)
            block += QLatin1String("-1");
        else
            appendText(block, w.text);
        appendText(block, w.terminal);
    }
    statements.post(RunStatements::Write, sql, {block});
    pending.clear();
}

} // namespace terminals
