#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/Selection.h"

#include <QDate>
#include <QString>

#include <optional>

// The transfer of the summed excess wages into the main program's avans table as deductions
// of each group's kind.
namespace gatrova {

// Money in millionths of a unit, so that steps and halves compare exactly.
using Micros = qint64;

Micros ToMicros(double amount);
// A step typed as "0,01" or "0.01" (at most six decimals); nothing for any other text or a
// step that is not above zero.
std::optional<Micros> ParseStep(const QString& text);
// When the wage is not above the step it stays; otherwise the remainder of the step is taken
// off, and for the direction "+" a remainder above half a step adds one step instead.
Micros RoundWage(Micros wage, Micros step, const QString& direction);
// The amount with two decimals as the deduction stores it (a half cent rounds away from zero).
double ToAmount(Micros value);

struct TransferRequest {
    QDate from, to;
    QDate processDate; // "İşlem Tarihi": avans.TARIH, must lie in the range
    QDate givenDate;   // "Veriliş Tarihi": avans.VTARIH
    QString step = "0,01";
    QString direction = "+";
    CardRange cards;
    OrgFilter filter;
};

struct TransferResult {
    int persons = 0;  // persons with results in the range
    int inserted = 0; // deductions written
};

// The message for a request that cannot run, or nothing.
std::optional<QString> CheckTransfer(const TransferRequest& request);

// Replaces, per person, the deductions of the group's kind dated in the range by the rounded
// sum of the person's excess wages of the range, all in one transaction.
TransferResult TransferToPayroll(TDmod& dm, const TransferRequest& request);

} // namespace gatrova
