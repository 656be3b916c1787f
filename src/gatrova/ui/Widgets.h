#pragma once

#include "db/TDmod.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QTableWidget;
class QWidget;

// Small pieces the Gatrova windows share.
namespace gatrova_ui {

// A clock edit with the mask "99:99" whose untouched text reads "__:__".
QLineEdit* ClockEdit(QWidget* parent, const char* objectName);
QString ClockText(const QLineEdit* edit);
void SetClockText(QLineEdit* edit, const QString& text);

// A read-only grid with the given column titles, one row selected at a time, its cells on one
// line each. The cells of the number columns (amounts, durations) are aligned right.
QTableWidget* Grid(QWidget* parent, const QStringList& titles, const char* objectName,
                   const QList<int>& numberColumns = {});
// Fills the grid: one row per row of the data, cells made by the function; keeps the current
// row when it still exists. The columns take the width of their texts.
void FillGrid(QTableWidget* grid, int rows, const std::function<QStringList(int row)>& cells);

// Dates of the grids: "dd mmm yyyy ddd" in Turkish.
QString DayText(const QVariant& date);
// "#,##0.00;;" and a no-break space: zero shows as blank.
QString MoneyText(const QVariant& amount);

} // namespace gatrova_ui
