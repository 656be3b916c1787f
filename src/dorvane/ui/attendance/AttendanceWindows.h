#pragma once

#include "attendance/EntryExitRecords.h"
#include "db/TDmod.h"

class QWidget;
class TAnaf;
class TPersonelF;

// "Rapor" of the entry/exit browser: the listed pairs in the preview, laid out by the template
// of their order.
void PreviewEntryExitList(QWidget* parent, const db::Rows& rows, attendance::EntryExitOrder order);

// Creates the entry/exit browser, which lives for the whole run, connects it to the main
// window's item and gives the personnel browser's pairs page the entry/exit dialogs.
void RegisterAttendanceWindows(TAnaf& main, TPersonelF& personnel);
