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

QString SlotBlock(const QString& params, const QString& body, int count, const QString& returns) {
    QStringList declared, statements;
    for (int i = 0; i < count; ++i) {
        declared << QString(params).replace(QLatin1String("%1"), QString::number(i));
        statements << QString(body).replace(QLatin1String("%1"), QString::number(i));
    }
    return QStringLiteral("execute block (%1) %2 as begin %3 end")
        .arg(declared.join(QStringLiteral(", ")),
             returns.isEmpty() ? QString() : QStringLiteral("returns (%1)").arg(returns),
             statements.join(QLatin1Char(' ')));
}

} // namespace db
