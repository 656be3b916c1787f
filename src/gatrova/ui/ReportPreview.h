#pragma once

#include "gatrova/engine/Home.h"
#include "reports/Expression.h"

class QWidget;
class Settings;

namespace gatrova_ui {

// Shows a report of a template in Report/ of the program folder in the preview window.
bool ShowReport(QWidget* parent, Settings& previewSettings, const gatrova::Home& home,
                const QString& templateName, reports::ReportInput input);

} // namespace gatrova_ui
