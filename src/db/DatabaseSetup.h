#pragma once

#include "db/TDmod.h"

#include <QString>
#include <QStringList>

namespace db {

// The statements of a schema script: each ends with ';' at the end of a line;
// whole-line comments start with "--".
QStringList SplitSchemaScript(const QString& script);

// Creates a new database file with every table, its reference data (the single rows of
// the rounding and penalty tables, provinces and districts) and the user ADMIN, whose
// password is given as a hash. On any failure the half-made file is removed.
void InitializeDatabase(const QString& database, const QString& adminPasswordHash);

// The six columns that belong to the payroll field with the given code, added to or
// dropped from the daily and monthly timesheet tables inside the caller's transaction.
void AddPayrollFieldColumns(Transaction& tr, int code);
void DropPayrollFieldColumns(Transaction& tr, int code);

} // namespace db
