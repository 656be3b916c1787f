#include "gatrova/ui/ReportPreview.h"

#include "ui/reports/ReportRunner.h"

#include <QDir>

namespace gatrova_ui {

bool ShowReport(QWidget* parent, Settings& previewSettings, const gatrova::Home& home,
                const QString& templateName, reports::ReportInput input) {
    const QString file = home.reportTemplate(templateName);
    return reports_ui::RunTemplateReport(parent, previewSettings, file, std::move(input),
                                         reports_ui::Output::Preview);
}

} // namespace gatrova_ui
