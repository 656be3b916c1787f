#pragma once

#include "db/TDmod.h"

#include <QString>

#include <array>
#include <optional>

namespace terminals {

// The statements of a store the import keeps for a run: each prepared once and run in one batch
// transaction after another.
class RunStatements {
public:
    enum Slot { Read, Write, Reserve, SlotCount };

    // Statements run in tr until end(); those prepared before are handed over to it.
    void begin(db::Transaction& tr);
    void end() { tr = nullptr; }
    // The statement of the slot, prepared from sql the first time.
    db::Statement& get(Slot slot, const QString& sql);

private:
    db::Transaction* tr = nullptr;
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
