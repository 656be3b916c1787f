#pragma once

#include "db/TDmod.h"
#include "terminals/RunStatements.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace terminals {

struct LeaveRow {
    int sira = 0;
    QDate day;
    std::optional<int> start;
    std::optional<int> end;
    bool hasDuration = false;
};

// The import's view of ozelizin during one run, kept like its pair rows (see PairStore): the
// leaves of a person are read once for some days ahead, the writes go in blocks.
class LeaveStore {
public:
    LeaveStore();

    // Statements run in tr until finish() or discard(), the writes through writes; rows and
    // statements are kept.
    void begin(db::Transaction& tr, db::BackgroundWrites& writes);
    // Writes what is pending; the transaction may then commit.
    void finish();
    // The transaction rolls back: what is pending and every row known are forgotten.
    void discard();

    // Reads the leaves of these persons around their days (writing what is pending first).
    void readAhead(const std::vector<PersonDays>& persons);
    // The leaves without a duration dated between the day before d and the day after.
    std::vector<LeaveRow> hourlyAround(const QString& pkno, const QDate& d);

    // The day's leaves of the person give way to one whole-day leave.
    void replaceDay(const QString& pkno, const QDate& d, int field, const QVariant& length,
                    const QVariant& lengthText, const QVariant& paid, const QVariant& excuse);
    void setStart(const QString& pkno, int sira, int minute, const QString& text);
    void setEnd(const QString& pkno, int sira, int minute, const QString& text);
    void insert(const QString& pkno, int field, const QDate& d, const QVariant& paid,
                const QVariant& excuse, const QVariant& startText, const QVariant& start,
                const QVariant& endText, const QVariant& end, const QVariant& autoExit);

private:
    struct Window {
        QDate first;
        QDate last;
        std::vector<LeaveRow> rows;
    };

    // Days of one person to read; they replace the known ones.
    struct Span {
        QString pkno;
        QDate from;
        QDate to;
    };

    bool covered(const QString& pkno, const QDate& first, const QDate& last) const;
    void read(const std::vector<Span>& spans);
    void readRound(const std::vector<Span>& spans);
    Window* windowHolding(const QString& pkno, const QDate& d);
    LeaveRow* cachedRow(const QString& pkno, int sira);
    void queue(db::Params slot);
    void flush();

    RunStatements statements;
    ReservedRowNumbers rowNumbers;
    QHash<QString, Window> windows;
    qsizetype cachedRows = 0;
    std::vector<db::Params> pending;
};

} // namespace terminals
