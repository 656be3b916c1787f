#pragma once

class TAnaf;

// Opens the general payroll and the pay statements from the main window.
void RegisterPayrollReportWindows(TAnaf& main);
