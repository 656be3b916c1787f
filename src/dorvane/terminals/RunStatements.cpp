#include "terminals/RunStatements.h"

namespace terminals {

void RunStatements::begin(db::Transaction& t) {
    tr = &t;
    for (std::optional<db::Statement>& s : prepared)
        if (s)
            tr->adopt(*s);
}

db::Statement& RunStatements::get(Slot slot, const QString& sql) {
    std::optional<db::Statement>& s = prepared[size_t(slot)];
    if (!s)
        s.emplace(tr->prepare(sql));
    return *s;
}

ReservedRowNumbers::ReservedRowNumbers(const QString& sequence, int step)
    : sql(QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(sequence).arg(step)),
      step(step) {}

int ReservedRowNumbers::next(RunStatements& statements) {
    if (nextNumber > lastReserved) {
        lastReserved = statements.get(RunStatements::Reserve, sql).select().value(0, 0).toInt();
        nextNumber = lastReserved - step + 1;
    }
    return nextNumber++;
}

} // namespace terminals
