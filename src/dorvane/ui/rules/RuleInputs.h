#pragma once

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <vector>

class QLineEdit;
class QTableWidget;
class QWidget;

// Entry boxes shared by the work-rule windows.
namespace ui::rules {

// A time of day in an "00:00" mask (blank positions '_').
QLineEdit* MakeClockBox(QWidget* parent, const char* name);
// A duration with the given number of hour digits.
QLineEdit* MakeDurationBox(QWidget* parent, const char* name, int hourDigits = 2);
// A whole number of at most the given digits.
QLineEdit* MakeNumberBox(QWidget* parent, const char* name, int digits);

bool IsBlankMask(const QLineEdit* box);
// The minutes of a clock box; a blank or impossible time reads as 00:00.
int ClockMinutes(const QLineEdit* box);
void SetClock(QLineEdit* box, int minutes);
// The minutes of a duration box; blank reads as 0.
int DurationMinutes(const QLineEdit* box);
void SetDuration(QLineEdit* box, int minutes);
int NumberOf(const QLineEdit* box);

// A choice among names that Backspace, space or Delete clears.
class NameChoice : public QComboBox {
public:
    NameChoice(QWidget* parent, const char* name);
    void setNames(const QStringList& names); // keeps the current text when it is still there
    void choose(const QString& name);        // empty clears

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A read-only grid with the given column titles, one row selected at a time.
QTableWidget* MakeGrid(QWidget* parent, const char* name, const QStringList& titles);
void SetGridRow(QTableWidget* grid, int row, const QStringList& cells);

// Fills the grid with the cells of each item and selects the first row, without signalling
// the selection changes on the way.
template <typename T, typename Cells>
void ShowGridRows(QTableWidget* grid, const std::vector<T>& items, Cells cells) {
    const QSignalBlocker block(grid);
    grid->setRowCount(int(items.size()));
    for (int i = 0; i < int(items.size()); ++i)
        SetGridRow(grid, i, cells(items[i]));
    if (!items.empty())
        grid->selectRow(0);
}

} // namespace ui::rules
