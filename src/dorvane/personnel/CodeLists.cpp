/*
 * Maps each code list to its table and to its column in the person table, and hands name and code
 * lookups to the rules lookups for that table.
 */
#include "personnel/CodeLists.h"

#include "rules/CodeLookup.h"

namespace personnel {

QString CodeTable(CodeList list) {
    switch (list) {
    case CodeList::Group:
        return "GRUP";
    case CodeList::Department:
        return "BOLUM";
    case CodeList::Status:
        return "DURUM";
    case CodeList::Service:
        return "SERVIS";
    case CodeList::Duty:
        return "GOREV";
    case CodeList::Company:
        return "FIRMA";
    }
    // Reached only for a value outside the enumeration.
    return {};
}

QString PersonCodeColumn(CodeList list) {
    // Only the company list differs: its table is FIRMA but the person column is SIRKET.
    return list == CodeList::Company ? QString("SIRKET") : CodeTable(list);
}

QStringList CodeNames(TDmod& dm, CodeList list) {
    return rules::NamesInCodeOrder(dm, CodeTable(list));
}

std::optional<int> CodeByName(TDmod& dm, CodeList list, const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    const int code = rules::CodeByName(dm, CodeTable(list), name);
    // A code of 0 or less from the lookup counts as not found.
    return code > 0 ? std::optional<int>(code) : std::nullopt;
}

QString NameByCode(TDmod& dm, CodeList list, const QVariant& code) {
    if (code.isNull())
        return {};
    return rules::NameByCode(dm, CodeTable(list), code.toInt());
}

} // namespace personnel
