#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace ui {

namespace {

// A window manager's frame and title bar, as common ones draw them.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 40;

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

// Asks for the whole page, unlike a plain scroll area, which asks for a few lines of text, and
// never gets narrower than the page: the window opens as tall as the page or as its screen
// allows (a window opens at most two thirds of the screen high) and scrolls the rest.
class PageScroller : public QScrollArea {
public:
    explicit PageScroller(QWidget* page) {
        setWidget(page);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QSize sizeHint() const override { return widget()->sizeHint() + QSize(barWidth(), 0); }
    QSize minimumSizeHint() const override {
        return {widget()->minimumSizeHint().width() + barWidth(),
                QScrollArea::minimumSizeHint().height()};
    }

private:
    int barWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
};

} // namespace

QScrollArea* ScrollingPage(QWidget* page) {
    return new PageScroller(page);
}

QSize RoomOnScreen(const QWidget* window) {
    return availableArea(window).size() - QSize(kFrameWidth, kFrameHeight);
}

void FitOnScreen(QWidget* window, const QSize& wanted) {
    const QSize room = RoomOnScreen(window);
    window->resize(wanted.boundedTo(room));
    if (wanted.width() > room.width() || wanted.height() > room.height())
        window->move(availableArea(window).topLeft());
}

} // namespace ui
