#pragma once

class QApplication;
class QString;
class QWidget;

// Adjustments every window program of the suite makes to all its windows, installed once on
// the application object before the first window:
// - a dialog is at least as wide as its title needs, so that the window manager does not cut
//   the title short;
// - Qt's own file dialog lists the modification time in the program's Turkish date form
//   instead of the system's (often English) one, and names folders "Klasör".
void InstallWindowAdjustments(QApplication& app);

// The width a window needs to show its title in full in a usual title bar: the title as the
// window manager gets it (with the program's display name) plus room for the icon and buttons.
int TitleBarWidth(const QWidget& window);
