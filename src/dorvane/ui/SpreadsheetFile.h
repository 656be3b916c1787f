#pragma once

#include <QString>

class QWidget;

namespace ui {

// After a spreadsheet export: the warning when the file could not be created, else the
// question whether to open it now with the program the desktop associates with it.
void ReportSpreadsheetFile(QWidget* parent, const QString& fileName, bool written);

} // namespace ui
