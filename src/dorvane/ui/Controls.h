#pragma once

#include "common/PasswordHash.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;
class QPixmap;
class QSize;
class QString;
class QTableView;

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

// A list of names wide enough for its longest name, and never narrower than a usual one.
void MakeNamesReadable(QComboBox* list);

// List rows tall enough for the dots and hooks of Turkish letters (İ, Ö, Ç, Ş) above and below
// the line, which rows as tall as the font's line cut off.
void GiveRowsRoomForAccents(QAbstractItemView* list);

// Grid columns as wide as their captions and contents, one line per row: fitted now and
// whenever the rows change, except the columns the user has resized, which keep their width.
// Called again after the grid gets another model, it follows the new one.
void FitColumnsToContent(QTableView* grid);

// The product picture of the splash and the main window, drawn rather than loaded.
QPixmap ProductPicture(const QSize& size, const QString& subtitle);

} // namespace ui
