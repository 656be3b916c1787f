#include "common/SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList SharedFileFolders(const QStringList& programFolders) {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // share/dorvane relative to the installation's bin folder (set by the build), so that a
    // package can be relocated.
    const QString installed =
        QDir::cleanPath(QDir(executableFolder).filePath(DORVANE_SHARE_FROM_BIN));
    QStringList folders;
    for (const QString& folder : programFolders + QStringList{executableFolder, installed})
        if (!folder.isEmpty() && !folders.contains(QDir::cleanPath(folder)))
            folders << QDir::cleanPath(folder);
    return folders;
}

QString FindSharedFile(const QStringList& programFolders, const QString& relative) {
    const QStringList folders = SharedFileFolders(programFolders);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(relative);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(folders.first()).filePath(relative);
}
