#pragma once

#include "reports/Expression.h"
#include "reports/PreparedReport.h"
#include "reports/ReportDefinition.h"

// Lays a report definition out over its input: bands in order, groups broken where their
// expression changes, running sums, and a new page whenever a band would cross the page footer.
// Throws ReportError for an expression that does not compile.

namespace reports {

PreparedReport PrepareReport(const ReportDefinition& definition, const ReportInput& input);

} // namespace reports
