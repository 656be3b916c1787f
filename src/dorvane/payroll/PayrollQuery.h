#pragma once

#include "db/TDmod.h"
#include "personnel/PersonFilter.h"

#include <QDate>
#include <QString>

#include <vector>

// The queries of the general payroll and the pay statements over the wage rows of one period.
namespace payroll {

enum class PayrollOrder { Card, NameSurname, SurnameName, HireDate, RegistryNo };

struct PayrollFilter {
    QDate start; // only wage rows of exactly this period are listed
    QDate end;
    personnel::CodeChoice codes; // indexed by personnel::CodeList
    QString cardFrom;            // five-digit card inputs, "00000" or empty when not given
    QString cardTo;
    PayrollOrder order = PayrollOrder::Card;
};

// Persons employed at some time in the period with their wage row of exactly the period, and
// NET (NCKALAN + FMKALAN). The department report adds the department name as AD1 and orders
// by department first. One card bound alone means "up to that card".
QString GeneralPayrollQuery(const PayrollFilter& filter, const std::vector<int>& fieldCodes,
                            bool departmentReport, db::Params& params);
db::Rows GeneralPayrollRows(TDmod& dm, const PayrollFilter& filter, bool departmentReport);

// The pay statement data set: the same persons with their salaries, department (AD1) and work
// group (AD2) names and the per-field columns SAAT, GUN, UCRET + code.
QString PayStatementQuery(const PayrollFilter& filter, const std::vector<int>& fieldCodes,
                          db::Params& params);
// The data set with NETYAZI, the net amount in words, added to each row.
db::Rows PayStatementRows(TDmod& dm, const PayrollFilter& filter);

// The payroll field codes in code order.
std::vector<int> PayrollFieldCodes(TDmod& dm);

// An amount in Turkish words, as on a cheque: 1250.5 is "bin iki yüz elli lira elli kuruş".
QString AmountInWords(double amount);

} // namespace payroll
