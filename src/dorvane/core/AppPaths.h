#pragma once

#include <QString>

// The program folder holds Data/ (settings, default database), Temp/ (logs, markers,
// backups), Report/ and Yardim/. It is the folder of the executable unless the
// environment variable DORVANE_HOME names another one.
QString ProgramFolder();
// A path below the program folder, e.g. ProgramPath("Temp/IOCtrl.ctl").
QString ProgramPath(const QString& relative);
// Creates Data/ and Temp/ when they are missing.
void EnsureProgramFolders();
