#pragma once

#include <QString>

// The program folder holds Data/ (settings, default database) and Temp/ (logs, markers,
// backups). It is, in this order: the folder the environment variable DORVANE_HOME names;
// the folder of the executable when that is a program folder (it holds Data/ or Report/, as
// an unpacked installation or the build folder does); otherwise the user's own folder
// $XDG_DATA_HOME/dorvane (~/.local/share/dorvane), as for a program installed system-wide.
QString ProgramFolder();
// A path below the program folder, e.g. ProgramPath("Temp/IOCtrl.ctl").
QString ProgramPath(const QString& relative);
// Creates Data/ and Temp/ when they are missing.
void EnsureProgramFolders();

// A file or folder shipped with the programs (Report/..., Yardim/...), looked for as every
// program of the suite does (common/SharedFiles.h): the program folder's own copy when it has
// one, else the one beside the executable, else the installed one (share/dorvane of the
// installation). When none exists, the program folder's path, so that messages name the place
// where it was looked for first.
QString SharedPath(const QString& relative);
