#pragma once

#include "db/TDmod.h"
#include "personnel/PersonFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The salary raise: a percentage on the monthly salary of the chosen employed persons, and
// their hourly wage derived again from the salary and the period working time of their group.
namespace payroll {

struct RaiseSelection {
    personnel::CodeChoice codes; // indexed by personnel::CodeList
    QString cardFrom;            // five-digit card inputs, "00000" or empty when not given
    QString cardTo;
    std::optional<QDate> hiredBy; // only persons hired on or before this day

    // No list, card bound nor hire date chosen: the raise would take every employed person.
    bool isEmpty() const;
};

// The condition after "ICTARIH is null": the six lists, then the card range over the numeric
// card number (the first bound alone is a lower bound, the second alone an upper bound from
// 0), then the hire date. Empty when the selection is.
QString RaiseCondition(const RaiseSelection& selection, db::Params& params);

// The rate input: up to three digits, blanks read as "0"; "000" (0) only recomputes the
// hourly wages.
int RaiseRate(const QString& rateInput);

// A value written by the raise: the decimal text of at most 15 characters that the stored
// value stands for (4.88888888888889 is kept as 4.8888888888888).
double RaiseStoredValue(double value);

struct RaiseResult {
    int persons = 0;
    QStringList notes; // persons whose hourly wage could not be derived
};

using RaiseProgress = std::function<void(int done, int total)>;

// Raises every selected person who has not left, each committed on its own. A person with an
// empty or non-positive salary gets MAAS, EMAAS and NSUCRET empty; one whose group is missing
// or has a period working time of 0 gets no hourly wage and a note.
RaiseResult ApplyRaise(TDmod& dm, const RaiseSelection& selection, int rate,
                       const RaiseProgress& progress = {});

// The preview rows by name: PKNO, AD, SOYAD, IGTARIH, MAAS, YENIMAAS (the raised salary) and
// FARK (the difference); the amounts are empty for an empty salary.
db::Rows RaisePreviewRows(TDmod& dm, const RaiseSelection& selection, int rate);

} // namespace payroll
