#pragma once

class TAnaf;

// The right to add, change and delete personnel records, salaries and wages among them; the
// windows that change pay otherwise (raise, payments, carry-over) ask it too.
inline constexpr const char* kPayRight = "PERBILGI";

// Opens the general payroll and the pay statements from the main window.
void RegisterPayrollReportWindows(TAnaf& main);
// Opens the raise, the carry-over, the length-of-service list and the Logo transfer.
void RegisterPayWindows(TAnaf& main);
