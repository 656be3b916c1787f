#pragma once

#include "db/BackgroundWrites.h"
#include "db/TDmod.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace terminals {

// The days of the coming lines of one person.
struct PersonDays {
    QString pkno;
    QDate first;
    QDate last;
};

// The statements of a store the import keeps for a run: each prepared once and run in one batch
// transaction after another. Writes go through the run's background writes; everything else
// waits until they are done.
class RunStatements {
public:
    enum Slot { Read, Write, Reserve, SlotCount };

    // Statements run in tr until end() or abandon(); those prepared before are handed over to it.
    void begin(db::Transaction& tr, db::BackgroundWrites& writes);
    // Every write is done; the transaction may commit.
    void end();
    // The transaction rolls back: writes not yet done are forgotten.
    void abandon();

    // The statement of the slot, prepared from sql the first time, runs now or in the background.
    db::Rows select(Slot slot, const QString& sql, const db::Params& params = {});
    void post(Slot slot, const QString& sql, const db::Params& params);

private:
    db::Statement& get(Slot slot, const QString& sql);

    db::Transaction* tr = nullptr;
    db::BackgroundWrites* writes = nullptr;
    std::array<std::optional<db::Statement>, SlotCount> prepared;
};

// Row numbers drawn from a table's sequence some at a time. The run moved the sequence past the
// rows numbered without it when it started.
class ReservedRowNumbers {
public:
    ReservedRowNumbers(const QString& sequence, int step);
    int next(RunStatements& statements);

private:
    QString sql;
    int step;
    int nextNumber = 0;
    int lastReserved = -1;
};

} // namespace terminals
