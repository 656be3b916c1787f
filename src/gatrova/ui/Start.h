#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/Home.h"

class QWidget;

namespace gatrova_ui {

// Connects to the database of the settings. On failure asks whether to set the path now; Yes
// tells where it is set. False when the program must end.
bool ConnectOrExplain(TDmod& dm, const gatrova::Home& home, QWidget* parent = nullptr);

// The preview window's own settings (mail launch token and the like) are kept apart from
// Data/Settings.ini, which holds the launch token of this program.
QString PreviewSettingsFile(const gatrova::Home& home);

} // namespace gatrova_ui
