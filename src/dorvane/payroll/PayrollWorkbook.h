#pragma once

#include "db/TDmod.h"
#include "payroll/GeneralPayroll.h"

#include <QString>

#include <functional>

// The general payroll as an .xlsx workbook: the title merged over row 1, the group headings
// merged over their columns in row 2, the captions in row 3 (rows 2 and 3 repeat on every
// printed page), one row per record from row 4 with each column's number format, borders
// around everything and column widths fitted to their texts.
namespace payroll {

// The letters of a spreadsheet column, 0-based: 0 is "A", 25 "Z", 26 "AA", 51 "AZ".
QString SpreadsheetColumnName(int index);

struct WorkbookObserver {
    std::function<void(int done, int total)> recordWritten;
};

// Throws db::DbError when the file cannot be written.
void WritePayrollWorkbook(const QString& file, const QString& title, const PayrollLayout& layout,
                          const db::Rows& rows, int detailFontSize,
                          const WorkbookObserver& observer = {});

} // namespace payroll
