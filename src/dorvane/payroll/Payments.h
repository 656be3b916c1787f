#pragma once

#include "db/TDmod.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What was paid of a person's wage row, and the carry-over of unpaid remainders from one
// period into the carried-over amount (DEVIR) of another.
namespace payroll {

struct PeriodRange {
    QDate start;
    QDate end;
};

// Distinct period names in code order, for the "Dönem Adı" list.
QStringList PeriodNames(TDmod& dm);
// The first period (by code) with the name; several work groups may share a name.
std::optional<PeriodRange> PeriodByName(TDmod& dm, const QString& name);
// The first period (by code) containing the day.
std::optional<PeriodRange> PeriodContaining(TDmod& dm, const QDate& day);

struct Payment {
    double salary = 0; // NODENEN
    QDate salaryDate;  // NOTARIH
    double overtime = 0;
    QDate overtimeDate;
};

// The payment row of the person and period, if one was saved.
std::optional<Payment> PaymentOf(TDmod& dm, const QString& card, const PeriodRange& period);
// Replaces the person's payment row of the period and copies the amounts into the wage row
// of the same period (NCODENEN, FMODENEN), all in one transaction.
void SavePayment(TDmod& dm, const QString& card, const PeriodRange& period, const Payment& payment);

// The "Ödemeler" page of a wage row: one line per payroll field in code order, then the
// four deficiency and the four penalty lines; and the totals box from top to bottom.
struct PaymentLine {
    QString caption;
    QString days;
    QString time;
    QString amount;
};
struct PaymentTotal {
    QString caption;
    QStringList values; // time, days, amount as far as the line has them
};
struct PaymentPage {
    QList<PaymentLine> lines;
    QList<PaymentTotal> totals;
};
// The captions with empty cells when wage is empty (no wage row computed).
PaymentPage PaymentPageOf(TDmod& dm, const db::Rows& wage);

// An amount as the page shows money: "#,##0.00" followed by a no-break space, zero and null
// empty.
QString PageAmount(const QVariant& value);

// The source period's wage rows as the carry-over grid lists them, by card number: PKNO, AD,
// SOYAD, GRUP, NCMAAS, NCODENEN, NCKALAN, FMUCRET, FMODENEN, FMKALAN, NET.
db::Rows CarryOverRows(TDmod& dm, const PeriodRange& source);

enum class CarriedField { NormalRemainder, OvertimeRemainder, TotalRemainder };

using CarryOverProgress = std::function<void(int done, int total)>;

// Writes each listed row's chosen remainder into DEVIR of the person's wage row of the target
// period (replacing it; an empty value is 0), in one transaction. Returns the number of wage
// rows changed.
int CarryOver(TDmod& dm, const db::Rows& listed, CarriedField field, const PeriodRange& target,
              const CarryOverProgress& progress = {});

} // namespace payroll
