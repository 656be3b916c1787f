#include "core/AppPaths.h"

#include "common/SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString executableFolder() {
    return QCoreApplication::applicationDirPath();
}

bool isProgramFolder(const QString& folder) {
    const QDir dir(folder);
    return dir.exists("Data") || dir.exists("Report");
}

QString userFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath("dorvane");
}

} // namespace

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("DORVANE_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (isProgramFolder(executableFolder()))
        return executableFolder();
    return userFolder();
}

QString ProgramPath(const QString& relative) {
    return QDir(ProgramFolder()).filePath(relative);
}

void EnsureProgramFolders() {
    QDir().mkpath(ProgramPath("Data"));
    QDir().mkpath(ProgramPath("Temp"));
}

QString SharedPath(const QString& relative) {
    return FindSharedFile({ProgramFolder()}, relative);
}
