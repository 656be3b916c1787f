#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/Home.h"

class QWidget;

namespace gatrova_ui {

// Connects to the database of the settings. On failure asks whether to set the path now; Yes
// tells where it is set. False when the program must end.
bool ConnectOrExplain(TDmod& dm, const gatrova::Home& home, QWidget* parent = nullptr);

} // namespace gatrova_ui
