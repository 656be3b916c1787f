#pragma once

#include <QString>
#include <QTemporaryDir>

// Where report tests write their PDFs: a temporary folder, or the folder named by the
// environment variable DORVANE_REPORT_OUTPUT, to look at the pages afterwards.
class ReportOutput {
public:
    QString file(const QString& name) const;

private:
    QTemporaryDir dir;
};

// The text of a PDF through pdftotext, laid out as on the page; empty when the tool is
// missing, so callers check the text only when HavePdfText().
QString PdfText(const QString& pdf);
bool HavePdfText();
