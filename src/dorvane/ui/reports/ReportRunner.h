#pragma once

#include "reports/Expression.h"
#include "reports/ReportDefinition.h"

#include <QString>

class QWidget;
class Settings;

// The steps every report of a window takes through the preview window: its rows, the template
// from Report/ (or a report built in code), prepare, then show it or print it at once.
namespace reports_ui {

enum class Output { Preview, Print };

// Faults (a missing template, a wrong expression) are shown in a box; returns whether the
// report was shown or printed.
bool RunTemplateReport(QWidget* parent, Settings& settings, const QString& templateName,
                       reports::ReportInput input, Output output);
bool RunBuiltReport(QWidget* parent, Settings& settings,
                    const reports::ReportDefinition& definition, reports::ReportInput input,
                    Output output);

// The file of a template in Report/ of the program folder, matched without letter case.
QString TemplatePath(const QString& templateName);

} // namespace reports_ui
