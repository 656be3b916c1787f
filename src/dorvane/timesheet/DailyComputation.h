#pragma once

#include "db/TDmod.h"
#include "timesheet/DailyRules.h"
#include "timesheet/Selection.h"

#include <functional>

namespace timesheet {

// What a run tells its window while it works.
struct DailyObserver {
    std::function<void(const QString&)> log;
    std::function<void(int employees)> started;
    // After each employee; returning false stops the run, which then keeps nothing of its work.
    std::function<bool(int done, int total)> employeeDone;
    std::function<void(int done, int total)> dayDone;
};

enum class RunOutcome { Refused, Completed, Stopped };

struct DailyResult {
    RunOutcome outcome = RunOutcome::Refused;
    SelectionCheck check = SelectionCheck::Passed;
    int employees = 0;
    int rows = 0;
};

// The activity log entry (kind 4) of a press on "&Hesapla".
QString DailyActivityMessage(const QDate& start, const QDate& end);

// The daily timesheet of the selected employees and days, in one transaction: a completed run
// commits every replaced row at once; a stop or a failure leaves the rows as they were.
class DailyComputation {
public:
    explicit DailyComputation(TDmod& dm) : dm(dm) {}
    DailyResult run(const Selection& selection, const DailyObserver& observer = {});

private:
    TDmod& dm;
};

// The run's fixed data read from the database: payroll fields, rounding, rule sets, holiday
// types. Shared with the benchmark and the tests.
DailyContext LoadDailyContext(TDmod& dm);

} // namespace timesheet
