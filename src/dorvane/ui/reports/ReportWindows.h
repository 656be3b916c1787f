#pragma once

class TAnaf;

// Connects the report windows to the main window's "Raporlar" menu.
void RegisterReportWindows(TAnaf& main);
