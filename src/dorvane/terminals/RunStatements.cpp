#include "terminals/RunStatements.h"

namespace terminals {

void RunStatements::begin(db::Transaction& t, db::BackgroundWrites& w) {
    tr = &t;
    writes = &w;
    for (std::optional<db::Statement>& s : prepared)
        if (s)
            tr->adopt(*s);
}

void RunStatements::end() {
    if (writes)
        writes->wait();
    tr = nullptr;
}

void RunStatements::abandon() {
    if (writes)
        writes->drop();
    tr = nullptr;
}

db::Rows RunStatements::select(Slot slot, const QString& sql, const db::Params& params) {
    writes->wait();
    return get(slot, sql).select(params);
}

void RunStatements::post(Slot slot, const QString& sql, const db::Params& params) {
    writes->post(get(slot, sql), params);
}

db::Statement& RunStatements::get(Slot slot, const QString& sql) {
    std::optional<db::Statement>& s = prepared[size_t(slot)];
    if (!s) {
        writes->wait();
        s.emplace(tr->prepare(sql));
    }
    return *s;
}

ReservedRowNumbers::ReservedRowNumbers(const QString& sequence, int step)
    : sql(QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(sequence).arg(step)),
      step(step) {}

int ReservedRowNumbers::next(RunStatements& statements) {
    if (nextNumber > lastReserved) {
        lastReserved = statements.select(RunStatements::Reserve, sql).value(0, 0).toInt();
        nextNumber = lastReserved - step + 1;
    }
    return nextNumber++;
}

} // namespace terminals
