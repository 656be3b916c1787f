#pragma once

#include "db/BackgroundWrites.h"
#include "db/TDmod.h"

#include <QStringList>

#include <optional>

namespace db {

// Rows of one table inserted many at a time: one statement carries a slot of parameters per row,
// each typed after its column, so that a round trip to a server carries many rows. Rows not yet
// written are written by flush(); the transaction must not commit before it. With writes, the
// blocks run on its thread: wait for it before the connection is used otherwise.
class InsertBlocks {
public:
    InsertBlocks(Transaction& tr, const QString& table, const QStringList& columns,
                 BackgroundWrites* writes = nullptr);

    // One row: a value for every column, in their order.
    void add(Params row);
    void flush();

private:
    void writeBlock(size_t first);

    Transaction& tr;
    BackgroundWrites* writes;
    QString sql;
    int columnCount;
    int rowsPerBlock;
    std::optional<Statement> statement;
    std::vector<Params> pending;
};

} // namespace db
