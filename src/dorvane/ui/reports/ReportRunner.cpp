#include "ui/reports/ReportRunner.h"

#include "core/AppPaths.h"
#include "reports/TemplateFile.h"
#include "ui/Messages.h"
#include "ui/reports/TRPreviewF.h"

namespace reports_ui {

namespace {

ReportHandler& handler() {
    static ReportHandler h;
    return h;
}

bool run(QWidget* parent, Settings& settings, reports::ReportInput input, Output output,
         const std::function<void(TRPreviewF&)>& load) {
    TRPreviewF preview(settings, parent);
    bool done = false;
    ui::Guarded(parent, [&] {
        preview.setData(std::move(input));
        load(preview);
        preview.prepare();
        if (handler()) {
            done = handler()(preview, output);
        } else if (output == Output::Print) {
            done = preview.print();
        } else {
            preview.exec();
            done = true;
        }
    });
    return done;
}

} // namespace

void SetReportHandler(ReportHandler h) {
    handler() = std::move(h);
}

QString TemplatePath(const QString& templateName) {
    return reports::FindSharedTemplate({ProgramFolder()}, templateName);
}

bool RunTemplateReport(QWidget* parent, Settings& settings, const QString& templateName,
                       reports::ReportInput input, Output output) {
    return run(parent, settings, std::move(input), output,
               [&](TRPreviewF& p) { p.loadTemplate(TemplatePath(templateName)); });
}

bool RunBuiltReport(QWidget* parent, Settings& settings,
                    const reports::ReportDefinition& definition, reports::ReportInput input,
                    Output output) {
    return run(parent, settings, std::move(input), output,
               [&](TRPreviewF& p) { p.setDefinition(definition); });
}

} // namespace reports_ui
