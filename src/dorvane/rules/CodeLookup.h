#pragma once

#include "db/TDmod.h"

#include <QString>
#include <QStringList>

#include <optional>

// Look-ups shared by the code lists and the rule tables. Table and column names are fixed
// words of the program; every value is bound as a parameter.
namespace rules {

// The code of the row whose name column equals name; 0 when there is none.
int CodeByName(TDmod& dm, const QString& table, const QString& name,
               const QString& nameColumn = "AD");

// The name of the row with the code; empty when there is none.
QString NameByCode(TDmod& dm, const QString& table, int code, const QString& nameColumn = "AD");

// Names of a table in code order, for the choices of the editors.
QStringList NamesInCodeOrder(TDmod& dm, const QString& table, const QString& nameColumn = "AD");

// Whether another row already has the name. On a change the row's own old name is excepted,
// so renaming a row to its current name is accepted.
bool NameTaken(TDmod& dm, const QString& table, const QString& name,
               const std::optional<QString>& exceptName = std::nullopt,
               const QString& nameColumn = "AD");

// Largest KOD of the table plus one inside the caller's transaction; 1 for an empty table.
int NextCode(db::Transaction& tr, const QString& table);

// Integer value of a column that may hold NULL (read as 0).
inline int IntOf(const db::Rows& rows, int row, const QString& column) {
    return rows.value(row, column).toInt();
}
inline QString TextOf(const db::Rows& rows, int row, const QString& column) {
    return rows.value(row, column).toString();
}

} // namespace rules
