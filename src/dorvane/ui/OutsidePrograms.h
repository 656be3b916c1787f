#pragma once

#include "core/Settings.h"

#include <QString>

class QWidget;

// Programs and documents outside the main program, started without waiting.
namespace ui {

// Runs the command line kept in [Tools] under key ("Calculator", "Editor"); toolName
// names the tool in the note shown when none is set.
void RunToolCommand(QWidget* parent, const Settings& settings, const QString& key,
                    const QString& toolName);

// The entry/exit and break control program: Gatrova100/Gatrova in the program folder,
// else "Gatrova" beside this executable; empty when neither exists.
QString GatrovaProgram();
// Writes this program's database and the installation's launch token into Gatrova's
// Data/Settings.ini and starts it with the token in its environment.
void StartGatrova(QWidget* parent, Settings& settings);

// Opens the help pages (Yardim/index.html) in the desktop's browser.
void ShowHelp(QWidget* parent);

} // namespace ui
