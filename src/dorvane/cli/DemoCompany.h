#pragma once

#include "core/Session.h"

#include <QDate>
#include <QString>

#include <functional>

// A sample company for trying the programs: code lists, work groups, rule sets, plans,
// holidays, persons, one month of clock records imported through the real import, leaves and
// extra earnings, and the daily and monthly timesheets of that month. Every step goes through
// the engines the windows use, so the data is what the programs themselves would write.
namespace demo {

struct DemoRequest {
    QDate month; // any day of the month of the clock records
    int persons = 50;
};

struct DemoSummary {
    int persons = 0;
    int clockLines = 0;      // lines the import accepted
    QString transactionFile; // the sample terminal's file, in the program folder
    int freshLines = 0;      // lines left in it for a first import
    int timesheetRows = 0;
    int wageRows = 0;
    QDate start;
    QDate end;
};

// Fills a new, empty database. step is told what is being done, one line per step.
DemoSummary BuildDemoCompany(Session& session, const DemoRequest& request,
                             const std::function<void(const QString& step)>& step);

} // namespace demo
