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
// else "Gatrova" (or "gatrova") beside this executable; empty when none exists.
QString GatrovaProgram();
// Writes this program's database and the installation's launch token into Gatrova's
// Data/Settings.ini and starts it with the token in its environment.
void StartGatrova(QWidget* parent, Settings& settings);

// The help page of a topic: "MENU" is the start page Yardim/index.html, any other topic
// Yardim/<topic in small letters>.html ("SGBA": Yardim/sgba.html).
QString HelpPage(const QString& topic);
// Shows the help page of a topic in the help window of parent's window.
void ShowHelp(QWidget* parent, const QString& topic = "MENU");

} // namespace ui
