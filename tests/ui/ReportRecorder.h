#pragma once

#include "ui/reports/ReportRunner.h"
#include "ui/reports/TRPreviewF.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

// Takes the place of the preview window and the printer while it lives: records every report
// a window prepares (its template file name, the output asked for and the text of its pages)
// and answers as the given result.
class ReportRecorder {
public:
    struct Report {
        QString templateName; // file name without folder; empty for a report built in code
        reports_ui::Output output;
        QStringList pages; // each page's text, items joined by new lines
        QString title;
    };

    explicit ReportRecorder(bool result = true) {
        reports_ui::SetReportHandler([this, result](TRPreviewF& p, reports_ui::Output output) {
            Report r{QFileInfo(p.templateFile()).fileName(), output, {}, p.prepared().title};
            for (int i = 0; i < int(p.prepared().pages.size()); ++i)
                r.pages << p.prepared().pageText(i).join('\n');
            reports << r;
            return result;
        });
    }
    ~ReportRecorder() { reports_ui::SetReportHandler({}); }

    QList<Report> reports;
};
