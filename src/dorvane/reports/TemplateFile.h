#pragma once

#include "reports/ReportDefinition.h"

#include <QString>

// Report templates (".frf") in our own text format, described in Report/README.md.

namespace reports {

// Throws ReportError naming the line of the first fault.
ReportDefinition ParseTemplate(const QString& text);
QString WriteTemplate(const ReportDefinition& definition);

ReportDefinition LoadTemplate(const QString& file);

// The file of a template in a folder, its name matched without regard to letter case
// ("bolums.frf" finds "BolumS.frf"); the plain path when no file matches.
QString FindTemplate(const QString& folder, const QString& name);

} // namespace reports
