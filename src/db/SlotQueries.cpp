#include "db/SlotQueries.h"

#include <QStringList>

namespace db {

QString SlotQuery(const QString& part, int count, const QString& order) {
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("select %1 as k, %2").arg(i).arg(part);
    return parts.join(QStringLiteral(" union all ")) +
           (order.isEmpty() ? QString() : QStringLiteral(" order by 1,") + order);
}

} // namespace db
