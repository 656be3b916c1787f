#pragma once

#include <QString>

namespace db {

// One select for many persons (or other keys) at once: the part "<columns> from ... where ..."
// once per slot, each slot's rows tagged with its number in a first column k, joined by UNION
// ALL. order, when given, sorts each slot's rows by column positions (counted with k first). A
// slot whose parameters are NULL usually reads nothing; through a server every round trip counts.
QString SlotQuery(const QString& part, int count, const QString& order = {});

// One EXECUTE BLOCK doing the work of many rows: params (the declarations "name type = ?") and
// body once per slot, with %1 standing for the slot's number in both. returns, when given,
// declares the columns of the rows the body hands out with SUSPEND.
QString SlotBlock(const QString& params, const QString& body, int count,
                  const QString& returns = {});

} // namespace db
