#pragma once

class TAnaf;

// Connects the work-rule windows to the main window's menu items, each with its right.
void RegisterRuleWindows(TAnaf& main);
