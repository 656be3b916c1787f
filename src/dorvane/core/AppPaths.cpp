#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("DORVANE_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString ProgramPath(const QString& relative) {
    return QDir(ProgramFolder()).filePath(relative);
}

void EnsureProgramFolders() {
    QDir().mkpath(ProgramPath("Data"));
    QDir().mkpath(ProgramPath("Temp"));
}
