#pragma once

#include "db/TDmod.h"
#include "personnel/Condition.h"
#include "personnel/PersonFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace personnel {

// Leaves (ozelizin): an hourly leave spans clock times within one day; a full-day leave
// credits a duration. A row is full-day exactly when SURESAAT is set.

enum class LeaveKind { Hourly, FullDay };

struct Leave {
    LeaveKind kind = LeaveKind::Hourly;
    QDate start;
    QDate end;                // full-day only
    QString startTime;        // hourly, "HH:MM"
    QString endTime;          // hourly, "HH:MM"
    QString duration;         // full-day, "HH:MM" ("00:00" when not given)
    std::optional<int> field; // payroll field code the time is credited to
    QString excuse;
    bool paid = false;
    bool automaticExit = false; // corrections only: the hourly leave has no end time
};

// The checks of an entry or correction, in the order they run.
enum class LeaveCheck { Passed, DurationMissing, StartMissing, EndMissing, FieldMissing };
LeaveCheck CheckLeave(const Leave& leave);
// The message of a failed check (title "Eksik Alan Bilgisi").
QString LeaveCheckMessage(LeaveCheck check);
extern const char* const kLeaveCheckTitle;

// The days a leave is written for: the start day for an hourly leave; every day from start
// through end for a full-day leave (only the start when the end lies before it).
QList<QDate> LeaveDays(const Leave& leave);

// Progress after each row (rows written, rows in all); returning false stops the run.
using LeaveProgress = std::function<bool(int done, int total)>;

// Writes one row per card (blank cards skipped, in list order) and day with consecutive row
// numbers, all in one transaction: a stop or an error writes nothing. Returns the rows written.
int AddLeaves(TDmod& dm, const Leave& leave, const QStringList& cards,
              const LeaveProgress& progress = {});

// Rewrites one row; the columns of the other kind become null.
void CorrectLeave(TDmod& dm, const QString& card, int sira, const Leave& leave);
void DeleteLeave(TDmod& dm, const QString& card, int sira);
void DeleteLeaves(TDmod& dm, const QString& card, const QDate& start, const QDate& end);
// The leave page: a person's rows in a date range by day.
db::Rows LeavesOf(TDmod& dm, const QString& card, const QDate& start, const QDate& end);
// A stored row as a Leave, for the correction window.
Leave LeaveFromRow(const db::Rows& rows, int row);

// Settings of the leave report.
enum class LeaveDurationFilter { All, FullDay, Hourly };
enum class LeavePayFilter { All, Paid, Unpaid };
enum class LeaveReportOrder { ByPerson, ByDay };

struct LeaveReportSettings {
    QDate start;
    QDate end;
    CodeChoice codes;
    QString cardFrom; // compared as text
    QString cardTo;
    LeaveDurationFilter duration = LeaveDurationFilter::All;
    LeavePayFilter pay = LeavePayFilter::All;
    QString excuse; // empty for every excuse
    LeaveReportOrder order = LeaveReportOrder::ByPerson;
};

// The report's data: name, surname, hire day, department name (BOLUMAD), day, excuse, times,
// kind and card number of every matching leave.
QString LeaveReportQuery(const LeaveReportSettings& settings, db::Params& params);
db::Rows LeaveReportRows(TDmod& dm, const LeaveReportSettings& settings);

} // namespace personnel
