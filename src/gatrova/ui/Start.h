#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/Home.h"

class QWidget;

namespace gatrova_ui {

// Points the database engine at the installation's private server (its engine folder is made
// or checked first). When that folder cannot be made or is refused, tells why, on the standard
// error of a headless run or in a box, and gives false: the program must end.
bool UseInstallationEngine(const gatrova::Home& home, bool headless, QWidget* parent = nullptr);

// Connects to the database of the settings. On failure asks whether to set the path now; Yes
// tells where it is set. False when the program must end.
bool ConnectOrExplain(TDmod& dm, const gatrova::Home& home, QWidget* parent = nullptr);

} // namespace gatrova_ui
