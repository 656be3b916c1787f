#pragma once

class TAnaf;

// Opens the general payroll and the pay statements from the main window.
void RegisterPayrollReportWindows(TAnaf& main);
// Opens the raise, the carry-over, the length-of-service list and the Logo transfer.
void RegisterPayWindows(TAnaf& main);
