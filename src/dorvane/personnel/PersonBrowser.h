#pragma once

#include "db/TDmod.h"
#include "personnel/Condition.h"

#include <QDate>
#include <QString>

#include <optional>

namespace personnel {

// The queries of the personnel browser: the person list with its counts and the rows of the
// selected person's pages.

enum class SearchField { Name, Surname, Card };
enum class ListOrder { Card, Name, Surname, HireDate };

struct PersonListRequest {
    Condition filter; // from the list filter; empty for none
    QString search;   // the search box; empty for no search
    SearchField searchField = SearchField::Name;
    ListOrder order = ListOrder::Card;
};

// One SELECT of the list columns (PS, PKNO, AD, SOYAD, IGTARIH, ICTARIH). Card numbers sort
// as text, so "10" comes before "9"; names sort the Turkish way.
QString PersonListQuery(const PersonListRequest& request, db::Params& params);
db::Rows ListPersons(TDmod& dm, const PersonListRequest& request);

struct PersonCounts {
    int active = 0; // no leaving date
    int left = 0;   // with a leaving date
    int total() const { return active + left; }
};
PersonCounts CountPersons(TDmod& dm);

// A pay period of a work group.
struct Period {
    int code = 0;
    QString name;
    QDate start;
    QDate end;
};
// The periods of a group by start date.
QList<Period> PeriodsOfGroup(TDmod& dm, const QVariant& group);
// The period containing the day, if any.
std::optional<Period> PeriodContaining(const QList<Period>& periods, const QDate& day);

// Entry/exit pairs whose entry or exit day lies in the range.
db::Rows EntryExitPairs(TDmod& dm, const QString& card, const QDate& start, const QDate& end);
// Extra earnings and deductions with their kind name (column TUR).
db::Rows ExtraEarnings(TDmod& dm, const QString& card, const QDate& start, const QDate& end);

// The day filter of the "Bilgi" page.
enum class DayFilter { All, Absent, Late, EarlyLeave, Present };
// Daily timesheet rows: TARIH, one SAATk column per payroll field in code order, then the
// absence, lateness, missing, early-leaving, penalty and insured-day columns.
db::Rows TimesheetRows(TDmod& dm, const QString& card, const QDate& start, const QDate& end,
                       DayFilter filter);
// The wage row of a period, if computed.
db::Rows WageRow(TDmod& dm, const QString& card, const QDate& start, const QDate& end);

} // namespace personnel
