#pragma once

#include "db/TDmod.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace personnel {

// The six code lists a person points to. Each has a table (KOD, AD) and a column of kimlik.
enum class CodeList { Group, Department, Status, Service, Duty, Company };

QString CodeTable(CodeList list);        // "GRUP", "BOLUM", ...
QString PersonCodeColumn(CodeList list); // "GRUP", "BOLUM", ..., "SIRKET" for the company

// The names of a list in code order, for the pickers.
QStringList CodeNames(TDmod& dm, CodeList list);
// The code of a name; none for an empty name or a name not found.
std::optional<int> CodeByName(TDmod& dm, CodeList list, const QString& name);
// The name of a code; empty for a null or unknown code.
QString NameByCode(TDmod& dm, CodeList list, const QVariant& code);

} // namespace personnel
