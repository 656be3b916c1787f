#pragma once

#include "payroll/GeneralPayroll.h"
#include "reports/Expression.h"
#include "reports/ReportDefinition.h"

#include <QDate>

// The general payroll report, built in code from the settings and the chosen columns, or from
// the definition file of a special report. Both read the values BASLIK (the title) and ARALIK
// (the range label) of their input.
namespace payroll {

struct PayrollRequest {
    GeneralPayrollOptions options;
    QDate start;
    QDate end;
    bool departmentReport = false;
};

// The width a column of width 0 gets: its caption (wrapped at blanks) or its sample value,
// whichever is wider, at the detail font size.
int FittedColumnWidth(const PayrollColumn& column, int fontSize);
// Fits every column of width 0; when fitted columns overflow the page width, the detail font
// (and the line height with it) gets smaller, down to 6 points, and at 6 points the fitted
// columns are narrowed in proportion until all of them are on the page.
PayrollLayout FitColumnWidths(const PayrollLayout& layout, GeneralPayrollOptions& options,
                              double pageWidth);

// The general payroll report built at run time: title, column headings with the group headings
// over their columns, a row per person, totals per department or at the end.
reports::ReportDefinition TRGenelBordroF(const PayrollRequest& request,
                                         const PayrollLayout& layout);

// A missing or unreadable definition file gives one heading, one field and one summary item
// with their defaults. The file is only read.
reports::ReportDefinition BuildSpecialPayrollReport(const PayrollRequest& request,
                                                    const QString& definitionFile);

// "Tarih Aralığı : " + start + " İle " + end
QString PayrollRangeText(const QDate& start, const QDate& end);

// The report's input: the query's rows with BASLIK and ARALIK.
reports::ReportInput PayrollReportInput(db::Rows rows, const PayrollRequest& request);

// Delphi colours are stored as BGR integers.
QColor ColorFromBgr(int bgr);
int BgrFromColor(const QColor& color);

} // namespace payroll

namespace payroll {

// The report of a report type: 0 "Genel Bordro" built from the chosen columns, n the n-th
// special report's definition file.
reports::ReportDefinition PayrollReportOfType(const PayrollRequest& request,
                                              const PayrollLayout& layout,
                                              const SpecialReports& special, int reportType);

// The pay statement template: Report/Pusula.frf of the program folder.
QString PayStatementTemplate();

} // namespace payroll
