#pragma once

#include "db/TDmod.h"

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

// The days of the coming lines of one person.
struct PersonDays {
    QString pkno;
    QDate first;
    QDate last;
};

// The import's view of gircik within one batch transaction. The rows of the persons of the
// coming lines are read ahead, many persons per round trip, and kept up to date by the store's
// own writes, which go to the database in blocks of many rows. Every round trip counts when the
// database is reached through a server, and a line costs two of them otherwise.
//
// What other programs commit during a batch is seen from the next batch on: the store forgets
// everything when its transaction ends.
class PairStore {
public:
    explicit PairStore(TDmod& dm) : dm(dm) {}

    // Starts a batch in tr; tr must outlive the batch (until finish() or discard()).
    void begin(db::Transaction& tr);
    // Writes what is pending; the batch's transaction may then commit.
    void finish();
    // Forgets the batch without writing (its transaction rolls back).
    void discard();

    // Reads the rows of these persons around their days (writing what is pending first).
    void readAhead(const std::vector<PersonDays>& persons);
    // The rows with an entry or an exit between the day before d and the day after.
    std::vector<PairRow> rowsAround(const QString& pkno, const QDate& d);

    int insertEntry(const QString& pkno, const QDate& d, int minute, const QString& text,
                    const QString& terminal);
    int insertExit(const QString& pkno, const QDate& d, int minute, const QString& text,
                   const QString& terminal);
    void setEntry(int sira, const QString& pkno, const QDate& d, int minute, const QString& text);
    void setExit(int sira, const QString& pkno, const QDate& d, int minute, const QString& text);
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

    void flush();
    void readPersons(const std::vector<PersonDays>& persons);
    int insert(Op op, const QString& pkno, const QDate& d, int minute, const QString& text,
               const QString& terminal);
    void update(Op op, int sira, const QString& pkno, const QDate& d, int minute,
                const QString& text);
    PairRow* cachedRow(const QString& pkno, int sira);
    int nextRowNumber();
    db::Statement& statement(std::optional<db::Statement>& slot, const QString& sql);

    TDmod& dm;
    db::Transaction* tr = nullptr;
    std::optional<db::Statement> readStatement;
    std::optional<db::Statement> writeStatement;
    QHash<QString, Window> windows;
    std::vector<Write> pending;
    int nextNumber = 0;
    int lastReserved = -1;
};

} // namespace terminals
