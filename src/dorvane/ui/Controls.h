#pragma once

#include "common/PasswordHash.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;
class QPixmap;
class QSize;
class QString;

namespace ui {

// The wait cursor while an object of this type lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A password box: at most maxLength characters, each shown as "*".
QLineEdit* PasswordBox(const char* objectName, int maxLength = kMaxPasswordLength);

// A date box showing dd.mm.yyyy with a calendar to pick from.
QDateEdit* DateBox(QWidget* parent, const QDate& date = QDate::currentDate(),
                   const char* objectName = nullptr);

// Push buttons in a row at the right end of a new line of the layout, each running its action
// when clicked; returned in the given order.
struct ButtonAction {
    QString text;
    std::function<void()> action;
};
QList<QPushButton*> AddButtonRow(QWidget* parent, QBoxLayout* layout,
                                 const QList<ButtonAction>& buttons);

// The product picture of the splash and the main window, drawn rather than loaded.
QPixmap ProductPicture(const QSize& size, const QString& subtitle);

} // namespace ui
