#include "db/InsertBlocks.h"

#include <algorithm>

namespace db {

namespace {

// A statement may name a table 256 times at most (each row selects from rdb$database). The
// engine's work on each value grows with the size of the statement (measured with the daily
// and monthly rows: blocks of about 1,000 values cost it less per row than blocks of 2,000),
// so a block of many columns takes fewer rows.
constexpr int kMostRowsPerBlock = 32;
constexpr int kMostParametersPerBlock = 1024;

// insert ... select <row> from rdb$database union all ...: the engine spends less on each value
// than in an EXECUTE BLOCK, which first copies every parameter into a variable. A row's last
// parameter is 1 when the row is used.
QString blockSql(const QString& table, const QStringList& columns, int rows) {
    QStringList values;
    for (int c = 0; c < columns.size(); ++c)
        values << "cast(? as type of column " + table + "." + columns[c] + ")";
    QStringList parts;
    for (int r = 0; r < rows; ++r)
        parts << "select " + values.join(',') + " from rdb$database where cast(? as smallint)=1";
    return "insert into " + table + "(" + columns.join(',') + ") " + parts.join(" union all ");
}

} // namespace

InsertBlocks::InsertBlocks(Transaction& tr, const QString& table, const QStringList& columns,
                           BackgroundWrites* writes)
    : tr(tr), writes(writes), columnCount(int(columns.size())),
      rowsPerBlock(
          std::clamp(kMostParametersPerBlock / (int(columns.size()) + 1), 1, kMostRowsPerBlock)) {
    sql = blockSql(table, columns, rowsPerBlock);
}

void InsertBlocks::add(Params row) {
    Q_ASSERT(row.size() == columnCount);
    pending.push_back(std::move(row));
    if (int(pending.size()) >= rowsPerBlock)
        flush();
}

void InsertBlocks::flush() {
    for (size_t first = 0; first < pending.size(); first += size_t(rowsPerBlock))
        writeBlock(first);
    pending.clear();
}

void InsertBlocks::writeBlock(size_t first) {
    if (!statement) {
        if (writes)
            writes->wait();
        statement.emplace(tr.prepare(sql));
    }
    Params params;
    params.reserve(rowsPerBlock * (columnCount + 1));
    for (size_t r = first; r < std::min(pending.size(), first + size_t(rowsPerBlock)); ++r) {
        params += pending[r];
        params << 1;
    }
    params.resize(rowsPerBlock * (columnCount + 1)); // the rows left over are not inserted
    if (writes)
        writes->post(*statement, params);
    else
        statement->run(params);
}

} // namespace db
