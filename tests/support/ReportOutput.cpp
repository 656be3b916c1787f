#include "support/ReportOutput.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

QString ReportOutput::file(const QString& name) const {
    const QString keep = qEnvironmentVariable("DORVANE_REPORT_OUTPUT");
    return QDir(keep.isEmpty() ? dir.path() : keep).filePath(name);
}

bool HavePdfText() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

QString PdfText(const QString& pdf) {
    if (!HavePdfText())
        return {};
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
