#pragma once

#include "../timesheet/TimesheetFixture.h"

#include <QStringList>

// Persons hired in 2020 with wage rows for March 2030 written by the daily and monthly
// computations: 00001 stays late on 4-8 March, 00002 comes 20 minutes late, 00003 works the
// day; further cards have no pairs. 00002 is then moved from "Üretim" to "İdari İşler".
// False when a computation did not complete.
inline bool ComputeMarchPayroll(TimesheetFixture& f, const QStringList& cards) {
    using F = TimesheetFixture;
    f.dm().exec("insert into bolum (kod, ad) values (1, 'Üretim')");
    f.dm().exec("insert into bolum (kod, ad) values (2, 'İdari İşler')");
    for (const QString& card : cards)
        f.addPerson(card, 1, QDate(2020, 1, 6));
    const char* const times[][2] = {{"08:00", "19:30"}, {"08:20", "17:00"}, {"07:55", "17:05"}};
    for (int d = 4; d <= 8; ++d)
        for (int i = 0; i < 3 && i < cards.size(); ++i)
            f.addPair(cards[i], F::day(d), times[i][0], F::day(d), times[i][1]);
    if (timesheet::DailyComputation(f.dm()).run(f.march(1, 31)).outcome !=
            timesheet::RunOutcome::Completed ||
        !timesheet::MonthlyComputation(f.dm()).run(f.march(1, 31)).completed())
        return false;
    f.dm().exec("update kimlik set bolum = 2 where pkno = '00002'");
    return true;
}
