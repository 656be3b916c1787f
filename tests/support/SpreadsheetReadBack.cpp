#include "support/SpreadsheetReadBack.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString SofficeProgram() {
    return QStandardPaths::findExecutable("soffice");
}

QStringList ReadBackThroughLibreOffice(const QString& file, const QString& outDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", outDir);
    p.setProcessEnvironment(env);
    p.start(SofficeProgram(),
            {"--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
             outDir, file});
    p.waitForFinished(180000);
    QFile csv(outDir + "/" + QFileInfo(file).completeBaseName() + ".csv");
    if (!csv.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
}
