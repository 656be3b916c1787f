#pragma once

class TAnaf;

// Connects the menu items of the main window to the windows that exist, each with the
// right it needs. Items not registered here stay disabled.
void RegisterWindows(TAnaf& main);
