#pragma once

#include "db/TDmod.h"
#include "timesheet/MonthlyRules.h"
#include "timesheet/Selection.h"

#include <QStringList>

#include <functional>

namespace timesheet {

struct MonthlyObserver {
    std::function<void(int employees)> started;
    std::function<void(int done, int total)> employeeDone;
};

struct MonthlyResult {
    SelectionCheck check = SelectionCheck::Passed;
    int employees = 0;
    // Employees paid without a salary rate: their group has no period working time.
    QStringList warnings;
    bool completed() const { return check == SelectionCheck::Passed; }
};

// The activity log entry (kind 4) of a press on "&Hesapla" of the monthly page.
QString MonthlyActivityMessage(const QDate& start, const QDate& end);

// The wage rows of the selected employees for the period from start to end, replacing their
// rows of exactly that period, in one transaction.
class MonthlyComputation {
public:
    explicit MonthlyComputation(TDmod& dm) : dm(dm) {}
    MonthlyResult run(const Selection& selection, const MonthlyObserver& observer = {});

private:
    TDmod& dm;
};

} // namespace timesheet
