#include "personnel/CodeLists.h"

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
    return {};
}

QString PersonCodeColumn(CodeList list) {
    return list == CodeList::Company ? QString("SIRKET") : CodeTable(list);
}

QStringList CodeNames(TDmod& dm, CodeList list) {
    const db::Rows rows = dm.select("select AD from " + CodeTable(list) + " order by KOD");
    QStringList names;
    for (int r = 0; r < rows.size(); ++r)
        names << rows.value(r, 0).toString();
    return names;
}

std::optional<int> CodeByName(TDmod& dm, CodeList list, const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    const QVariant code = dm.scalar("select KOD from " + CodeTable(list) + " where AD = ?", {name});
    if (code.isNull())
        return std::nullopt;
    return code.toInt();
}

QString NameByCode(TDmod& dm, CodeList list, const QVariant& code) {
    if (code.isNull())
        return {};
    return dm.scalar("select AD from " + CodeTable(list) + " where KOD = ?", {code.toInt()})
        .toString();
}

} // namespace personnel
