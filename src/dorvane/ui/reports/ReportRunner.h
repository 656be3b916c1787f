#pragma once

#include "reports/Expression.h"
#include "reports/ReportDefinition.h"

#include <QString>

#include <functional>

class QWidget;
class Settings;
class TRPreviewF;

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

// Replaces showing and printing while set (tests record reports with it): the handler gets the
// preview window with the report prepared and the output asked for; what it returns is the
// caller's answer. An empty handler restores the preview and the printer.
using ReportHandler = std::function<bool(TRPreviewF&, Output)>;
void SetReportHandler(ReportHandler handler);

// The file of a template in Report/ of the program folder, matched without letter case.
QString TemplatePath(const QString& templateName);

} // namespace reports_ui
