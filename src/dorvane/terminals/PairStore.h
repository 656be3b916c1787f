#pragma once

#include "db/TDmod.h"
#include "terminals/RunStatements.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace terminals {

struct PairRow {
    int sira = 0;
    std::optional<QDate> entryDay;
    int entryMinute = 0;
    QString entryText;
    std::optional<QDate> exitDay;
    int exitMinute = 0;
    QString exitText;
};

// The import's view of gircik during one run. The rows of the persons of the coming lines are
// read ahead, many persons per round trip and some days beyond their lines, and kept up to date
// by the store's own writes, which go to the database in blocks of many rows. Every round trip
// counts when the database is reached through a server, and a line used to cost two of them.
//
// What other programs change in the rows of a person while the run goes on is seen once the
// store reads that person again; a line never gives a side to a row whose side was given
// meanwhile (it then starts a row of its own).
class PairStore {
public:
    PairStore();

    // Statements run in tr until finish() or discard(), the writes through writes; the rows known
    // and the prepared statements are kept for the next transaction.
    void begin(db::Transaction& tr, db::BackgroundWrites& writes);
    // Writes what is pending; the transaction may then commit.
    void finish();
    // The transaction rolls back: what is pending and every row known are forgotten.
    void discard();

    // Reads the rows of these persons around their days (writing what is pending first).
    void readAhead(const std::vector<PersonDays>& persons);
    // The rows with an entry or an exit between the day before d and the day after.
    std::vector<PairRow> rowsAround(const QString& pkno, const QDate& d);

    int insertEntry(const QString& pkno, const QDate& d, int minute, const QString& text,
                    const QString& terminal);
    int insertExit(const QString& pkno, const QDate& d, int minute, const QString& text,
                   const QString& terminal);
    void setEntry(int sira, const QString& pkno, const QDate& d, int minute, const QString& text,
                  const QString& terminal);
    void setExit(int sira, const QString& pkno, const QDate& d, int minute, const QString& text,
                 const QString& terminal);
    void setDepartment(int sira, const QString& pkno, int department);

private:
    enum class Op { None, InsertEntry, InsertExit, SetEntry, SetExit, SetDepartment };
    struct Write {
        Op op = Op::None;
        int sira = 0;
        QString pkno;
        QDate day;
        int number = 0;
        QString text;
        QString terminal;
    };
    // The rows of one person with an entry or an exit between first and last.
    struct Window {
        QDate first;
        QDate last;
        std::vector<PairRow> rows;
    };
    // Days of one person to read; they extend the known window or replace it.
    struct Span {
        QString pkno;
        QDate from;
        QDate to;
        bool extends = false;
    };

    void queue(Write w);
    void flush();
    std::optional<Span> missing(const QString& pkno, const QDate& first, const QDate& last) const;
    void read(const std::vector<Span>& spans);
    int insert(Op op, const QString& pkno, const QDate& d, int minute, const QString& text,
               const QString& terminal);
    void update(Op op, int sira, const QString& pkno, const QDate& d, int minute,
                const QString& text, const QString& terminal);
    PairRow* cachedRow(const QString& pkno, int sira);

    RunStatements statements;
    ReservedRowNumbers rowNumbers;
    QHash<QString, Window> windows;
    qsizetype cachedRows = 0;
    std::vector<Write> pending;
};

} // namespace terminals
