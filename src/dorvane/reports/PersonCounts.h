#pragma once

#include "db/TDmod.h"

#include <QString>

// Persons counted per entry of one code list, for the personnel counts report.

namespace reports {

enum class CountCriterion { Department, Group, Duty, Service, Status, Company };
enum class CountState { Active, Left, All };

// One row per code entry with at least one person: SAYI (persons) and AD (the entry's name).
// Fixed SQL words only; persons without an entry are not counted.
QString PersonCountQuery(CountCriterion criterion, CountState state);
db::Rows CountPersonsBy(TDmod& dm, CountCriterion criterion, CountState state);
// The template of a criterion: "BolumS.frf", "GrupS.frf", ...
QString PersonCountTemplate(CountCriterion criterion);

} // namespace reports
