#pragma once

#include "db/TDmod.h"
#include "reports/Expression.h"

#include <QDate>
#include <QString>

// The personal reports of the personnel browser: the personnel form (filled and blank), the
// person's entry/exit pairs, leave card and extra-earnings card over a date range, and the
// detailed personal payroll of a range.

namespace reports {

enum class PersonReport { Form, BlankForm, EntryExit, LeaveCard, EarningsCard, Payroll };

QString PersonReportTemplate(PersonReport report); // "PerBilgi.frf", ...

// The person's record (no photo) with CINSIYETAD ("Erkek", "Kadın"), GRUPAD, BOLUMAD, GOREVAD,
// DURUMAD, SERVISAD, FIRMAAD.
db::Rows PersonFormRows(TDmod& dm, const QString& card);

// The rows of a report, the person's record as the data set KIMLIK and the range as ARALIK
// ("dd.mm.yyyy - dd.mm.yyyy"). The blank form gets one empty row.
// The payroll: the person's timesheet days of the range by date with the field slots
// ALANnSAAT and ALANnDAKIKA, and as the data set UCRET the wage row of exactly that range
// (BASTAR and BITTAR equal to it) with ALANnSAAT, ALANnGUN, ALANnUCRET, BRUT (normal-work pay
// due + overtime pay), ODENEN (paid of both) and NET (still to pay of both). Without a wage
// row UCRET is empty, so its fields print blank, and UCRETNOTU says why. ALANnKAD and ALANnAD
// name the slots.
ReportInput PersonReportInput(TDmod& dm, PersonReport report, const QString& card,
                              const QDate& start, const QDate& end);

} // namespace reports
