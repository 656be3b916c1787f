#pragma once

#include "db/TDmod.h"
#include "reports/Expression.h"
#include "rules/CodeLists.h"

#include <QStringList>
#include <QVariantMap>

#include <vector>

// A template cannot know the payroll fields of an installation, so reports number them: the
// n-th field in code order fills slot n. A row's per-field column PREFIX + code (SAAT3) is
// read as ALAN + n + PREFIX (ALAN1SAAT), a derived column of the input; the variables ALANnKAD
// and ALANnAD carry the field's short name and name. Slots run to at least kFieldSlots, so
// that a template laid out for that many prints empty slots instead of failing when fewer
// fields exist.
namespace reports {

constexpr int kFieldSlots = 8;

int FieldSlotCount(const std::vector<rules::PayrollField>& fields);

// The slot columns of the input's rows, or of its lookup data set of that name
// (UCRET.ALAN1SAAT).
void AddFieldSlotColumns(ReportInput& input, const std::vector<rules::PayrollField>& fields,
                         const QStringList& prefixes, const QString& lookup = {});

void AddFieldSlotNames(QVariantMap& variables, const std::vector<rules::PayrollField>& fields);

} // namespace reports
