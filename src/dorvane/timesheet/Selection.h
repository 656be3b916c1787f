#pragma once

#include "db/TDmod.h"
#include "personnel/Condition.h"
#include "personnel/PersonFilter.h"

#include <QDate>
#include <QString>

#include <utility>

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

// The days computed for an employee: the selection within the days of employment (an invalid
// date is no bound).
std::pair<QDate, QDate> EmploymentDays(const Selection& selection, const QDate& hired,
                                       const QDate& left);

// Employees read and written together: one round trip carries a slot for each.
constexpr int kEmployeesAtOnce = 32;

// The end of the employees taken together from the row `from` of people (person number first):
// at most kEmployeesAtOnce, and none whose number stands before it among them, since one number
// may stand twice in the personnel.
int EmployeesTogetherEnd(const db::Rows& people, int from);

// "dd.MM.yyyy", the way dates appear in messages and logs.
QString DayText(const QDate& date);

} // namespace timesheet
