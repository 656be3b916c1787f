#pragma once

class TAnaf;

// Connects the import window and the terminal types window to the main window's items.
void RegisterTerminalWindows(TAnaf& main);
