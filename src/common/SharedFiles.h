#pragma once

#include <QString>
#include <QStringList>

// Files shipped with the programs (report templates in Report/, help pages in Yardim/) are
// looked for in the same places by every program of the suite, in this order: the program
// folders the program names (its own first), the folder of its executable, and share/dorvane
// of the installation that executable belongs to.
QStringList SharedFileFolders(const QStringList& programFolders);

// The path of `relative` in the first of those folders that holds it; when none does, its path
// in the first one, so that a message names the place looked at first.
QString FindSharedFile(const QStringList& programFolders, const QString& relative);
