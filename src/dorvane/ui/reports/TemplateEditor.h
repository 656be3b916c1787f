#pragma once

#include "reports/Expression.h"
#include "reports/PreparedReport.h"
#include "reports/ReportDefinition.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace reports_ui {
class PageView;
}

// The template editor behind F10 of the preview: the template's text on the left and the
// report prepared from it over the same rows on the right, prepared again as one types.
class TemplateEditor : public QDialog {
public:
    TemplateEditor(const reports::ReportDefinition& definition, const QString& file,
                   const reports::ReportInput& input, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The last text that prepared without a fault.
    const reports::ReportDefinition& definition() const { return lastGood; }
    bool changed() const { return edited; }
    QString savedFile() const { return file; }
    QString errorText() const;
    void save(); // to the template file (asks for a name when the report was built in code)

private:
    void reprepare();

    const reports::ReportInput& input;
    QString file;
    reports::ReportDefinition lastGood;
    reports::PreparedReport preview;
    bool edited = false;

    QPlainTextEdit* editor = nullptr;
    reports_ui::PageView* view = nullptr;
    QLabel* status = nullptr;
    QTimer* delay = nullptr;
};
