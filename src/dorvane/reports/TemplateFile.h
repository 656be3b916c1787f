#pragma once

#include "reports/ReportDefinition.h"

#include <QString>
#include <QStringList>

// Report templates (".frf") in our own text format, described in Report/README.md.

namespace reports {

// Throws ReportError naming the line of the first fault.
ReportDefinition ParseTemplate(const QString& text);
QString WriteTemplate(const ReportDefinition& definition);

ReportDefinition LoadTemplate(const QString& file);

// The file of a template in a folder, its name matched without regard to letter case
// ("bolums.frf" finds "BolumS.frf"); the plain path when no file matches.
QString FindTemplate(const QString& folder, const QString& name);
// The template of that name in Report/ of the first folder of SharedFileFolders(programFolders)
// (common/SharedFiles.h) that has one: every program of the suite finds its templates so. When
// none has it, its path in the first folder.
QString FindSharedTemplate(const QStringList& programFolders, const QString& name);

} // namespace reports
