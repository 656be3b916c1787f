#include "reports/FieldSlots.h"

#include <algorithm>

namespace reports {

int FieldSlotCount(const std::vector<rules::PayrollField>& fields) {
    return std::max(kFieldSlots, int(fields.size()));
}

void AddFieldSlotColumns(ReportInput& input, const std::vector<rules::PayrollField>& fields,
                         const QStringList& prefixes, const QString& lookup) {
    const QString set = lookup.isEmpty() ? QString() : lookup.toUpper() + '.';
    for (int n = 1; n <= FieldSlotCount(fields); ++n)
        for (const QString& prefix : prefixes) {
            const QString source = n <= int(fields.size())
                                       ? prefix.toUpper() + QString::number(fields[n - 1].code)
                                       : QString();
            input.derived[set + QString("ALAN%1%2").arg(n).arg(prefix.toUpper())] = {source};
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
