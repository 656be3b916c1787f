#include "terminals/PairStore.h"

#include <QStringList>

#include <algorithm>

namespace terminals {

namespace {

// Persons read in one round trip, rows written in one block, row numbers taken at a time.
constexpr int kPersonsPerRead = 32;
constexpr int kWritesPerBlock = 32;
constexpr int kReservedNumbers = 256;

QString readSql() {
    QStringList parts;
    for (int i = 0; i < kPersonsPerRead; ++i)
        parts << QStringLiteral(
            "select pkno,sira,gtarih,gdakika,gsaat,ctarih,cdakika,csaat from gircik "
            "where (pkno=? and gtarih>=? and gtarih<=?) or (pkno=? and ctarih>=? and ctarih<=?)");
    return parts.join(QStringLiteral(" union all "));
}

// One block of writes: each slot is an operation code and its values; code 0 does nothing.
QString writeSql() {
    QStringList params, body;
    for (int i = 0; i < kWritesPerBlock; ++i) {
        params << QStringLiteral("o%1 integer = ?, s%1 integer = ?, p%1 varchar(5) = ?, "
                                 "d%1 date = ?, n%1 integer = ?, t%1 varchar(5) = ?, "
                                 "k%1 varchar(10) = ?")
                      .arg(i);
        body
            << QStringLiteral(
                   "if (o%1 = 1) then insert into gircik(sira,pkno,gtarih,gdakika,gsaat,mkod) "
                   "values(:s%1,:p%1,:d%1,:n%1,:t%1,:k%1); "
                   "else if (o%1 = 2) then insert into gircik(sira,pkno,ctarih,cdakika,csaat,mkod) "
                   "values(:s%1,:p%1,:d%1,:n%1,:t%1,:k%1); "
                   "else if (o%1 = 3) then update gircik set gtarih=:d%1,gdakika=:n%1,gsaat=:t%1 "
                   "where sira=:s%1 and pkno=:p%1; "
                   "else if (o%1 = 4) then update gircik set ctarih=:d%1,cdakika=:n%1,csaat=:t%1 "
                   "where sira=:s%1 and pkno=:p%1; "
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

db::Statement& PairStore::statement(std::optional<db::Statement>& slot, const QString& sql) {
    if (!slot)
        slot.emplace(tr->prepare(sql));
    return *slot;
}

void PairStore::begin(db::Transaction& t) {
    discard();
    tr = &t;
}

void PairStore::finish() {
    flush();
    discard();
}

void PairStore::discard() {
    readStatement.reset();
    writeStatement.reset();
    windows.clear();
    pending.clear();
    tr = nullptr;
}

void PairStore::readAhead(const std::vector<PersonDays>& persons) {
    flush();
    windows.clear();
    // Persons whose days lie close together share a round trip.
    std::vector<PersonDays> ordered = persons;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PersonDays& a, const PersonDays& b) { return a.first < b.first; });
    for (size_t i = 0; i < ordered.size(); i += kPersonsPerRead) {
        const auto end = ordered.begin() + std::min(ordered.size(), i + kPersonsPerRead);
        readPersons(std::vector<PersonDays>(ordered.begin() + i, end));
    }
}

void PairStore::readPersons(const std::vector<PersonDays>& persons) {
    db::Params params;
    for (int i = 0; i < kPersonsPerRead; ++i) {
        if (i < int(persons.size())) {
            const PersonDays& p = persons[i];
            const QDate first = p.first.addDays(-1), last = p.last.addDays(1);
            params << p.pkno << first << last << p.pkno << first << last;
            windows.insert(p.pkno, Window{first, last, {}});
        } else {
            params << QVariant() << QVariant() << QVariant() << QVariant() << QVariant()
                   << QVariant();
        }
    }
    const db::Rows rows = statement(readStatement, readSql()).select(params);
    for (int i = 0; i < rows.size(); ++i) {
        PairRow r;
        r.sira = rows.value(i, 1).toInt();
        r.entryDay = dayOf(rows.value(i, 2));
        r.entryMinute = rows.value(i, 3).toInt();
        r.entryText = rows.value(i, 4).toString();
        r.exitDay = dayOf(rows.value(i, 5));
        r.exitMinute = rows.value(i, 6).toInt();
        r.exitText = rows.value(i, 7).toString();
        windows[rows.value(i, 0).toString()].rows.push_back(r);
    }
}

std::vector<PairRow> PairStore::rowsAround(const QString& pkno, const QDate& d) {
    const QDate first = d.addDays(-1), last = d.addDays(1);
    auto w = windows.constFind(pkno);
    if (w == windows.constEnd() || first < w->first || w->last < last) {
        flush();
        readPersons({PersonDays{pkno, d, d}});
        w = windows.constFind(pkno);
    }
    std::vector<PairRow> out;
    for (const PairRow& r : w->rows)
        if (within(r.entryDay, first, last) || within(r.exitDay, first, last))
            out.push_back(r);
    return out;
}

int PairStore::nextRowNumber() {
    if (nextNumber > lastReserved) {
        nextNumber = dm.reserveRowNumbers(*tr, QStringLiteral("GIRCIK"), kReservedNumbers);
        lastReserved = nextNumber + kReservedNumbers - 1;
    }
    return nextNumber++;
}

int PairStore::insert(Op op, const QString& pkno, const QDate& d, int minute, const QString& text,
                      const QString& terminal) {
    const int sira = nextRowNumber();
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
                       const QString& text) {
    pending.push_back(Write{op, sira, pkno, d, minute, text, {}});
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
                         const QString& text) {
    update(Op::SetEntry, sira, pkno, d, minute, text);
}

void PairStore::setExit(int sira, const QString& pkno, const QDate& d, int minute,
                        const QString& text) {
    update(Op::SetExit, sira, pkno, d, minute, text);
}

void PairStore::setDepartment(int sira, const QString& pkno, int department) {
    pending.push_back(Write{Op::SetDepartment, sira, pkno, {}, department, {}, {}});
    if (int(pending.size()) >= kWritesPerBlock)
        flush();
}

void PairStore::flush() {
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
        statement(writeStatement, writeSql()).exec(params);
    }
    pending.clear();
}

} // namespace terminals
