#pragma once

#include "db/TDmod.h"
#include "personnel/Condition.h"
#include "personnel/PersonFilter.h"

#include <QDate>
#include <QString>

// The employees and dates a timesheet computation runs over, as the window's date boxes, card
// range and six lists give them.
namespace timesheet {

struct Selection {
    QDate start;
    QDate end;
    QString cardFrom; // compared as text; empty when not given
    QString cardTo;
    personnel::CodeChoice codes; // group, department, status, service, duty, company
};

enum class SelectionCheck { Passed, DatesReversed, CardsReversed };

SelectionCheck CheckSelection(const Selection& selection);
// The message of a failed check, shown with an error icon and kTimesheetCheckTitle.
QString SelectionCheckMessage(SelectionCheck check);
extern const char* const kTimesheetCheckTitle; // "Tarih Hatası"

// The condition on kimlik: card range first, then the codes in list order.
personnel::Condition SelectionCondition(const Selection& selection);

// Employees are read and written many at a time. The end of those taken together from the row
// `from` of people (person number first): at most `most`, and none whose number stands before it
// among them, since one number may stand twice in the personnel.
int EmployeesTogetherEnd(const db::Rows& people, int from, int most);

// "dd.MM.yyyy", the way dates appear in messages and logs.
QString DayText(const QDate& date);

} // namespace timesheet
