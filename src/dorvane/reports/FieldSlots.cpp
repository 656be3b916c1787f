#include "reports/FieldSlots.h"

#include <algorithm>

namespace reports {

int FieldSlotCount(const std::vector<rules::PayrollField>& fields) {
    return std::max(kFieldSlots, int(fields.size()));
}

void AddFieldSlotColumns(db::Rows& rows, const std::vector<rules::PayrollField>& fields,
                         const QStringList& prefixes) {
    const int slotCount = FieldSlotCount(fields);
    std::vector<int> sources; // column of the source, -1 for an empty slot
    for (int n = 1; n <= slotCount; ++n)
        for (const QString& prefix : prefixes) {
            rows.columns << QString("ALAN%1%2").arg(n).arg(prefix.toUpper());
            sources.push_back(
                n <= int(fields.size())
                    ? rows.column(prefix.toUpper() + QString::number(fields[n - 1].code))
                    : -1);
        }
    for (QVariantList& row : rows.data) {
        row.reserve(row.size() + qsizetype(sources.size()));
        for (const int source : sources)
            row << (source >= 0 ? row.at(source) : QVariant());
    }
}

void AddFieldSlotNames(QVariantMap& variables, const std::vector<rules::PayrollField>& fields) {
    for (int n = 1; n <= FieldSlotCount(fields); ++n) {
        const bool used = n <= int(fields.size());
        variables.insert(QString("ALAN%1KAD").arg(n), used ? fields[n - 1].shortName : QString());
        variables.insert(QString("ALAN%1AD").arg(n), used ? fields[n - 1].name : QString());
    }
}

} // namespace reports
