#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace ui {

// Room for a window's inside on the screen it will show on: the screen's available area less
// the frame and title bar that a window manager puts around it.
QSize RoomOnScreen(const QWidget* window);

// Gives a window the wanted size, or less where the screen has no room for it; a window cut
// down so is placed at the top left of the screen's available area, where it fits whole.
void FitOnScreen(QWidget* window, const QSize& wanted);

// The page in a scroll area that scrolls it up and down: as wide as the page needs, as tall as
// its window lets it be, so that a long form fits a small screen.
QScrollArea* ScrollingPage(QWidget* page);

} // namespace ui
