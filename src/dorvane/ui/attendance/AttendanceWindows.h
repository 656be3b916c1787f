#pragma once

class TAnaf;
class TPersonelF;

// Creates the entry/exit browser, which lives for the whole run, connects it to the main
// window's item and gives the personnel browser's pairs page the entry/exit dialogs.
void RegisterAttendanceWindows(TAnaf& main, TPersonelF& personnel);
