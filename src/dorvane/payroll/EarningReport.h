#pragma once

#include "db/TDmod.h"
#include "personnel/PersonFilter.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The extra earnings and deductions report: its data and its spreadsheet file.
namespace payroll {

struct EarningReportSettings {
    QDate start;
    QDate end;
    personnel::CodeChoice codes; // indexed by personnel::CodeList
    std::optional<int> kind;     // avtur.KOD; none for every kind
    QString cardFrom;            // five-digit card inputs, "00000" or empty when not given
    QString cardTo;
};

// Persons with a department and their rows in the range, by day, kind name and card:
// PKNO, AD, SOYAD, MAAS, IGTARIH, VTARIH, TARIH, MIKTAR, BOLUMAD, KOD (the kind), TUR.
// One card bound alone means "up to that card".
QString EarningReportQuery(const EarningReportSettings& settings, db::Params& params);
db::Rows EarningReportRows(TDmod& dm, const EarningReportSettings& settings);

// Ç→C, Ğ→G, Ö→O, Ü→U, İ→I, Ş→S and the small letters likewise (ı→i).
QString PlainLatin(const QString& text);

struct EarningLine {
    QString card, name, surname;
    QDate givenDate;
    double amount = 0;
    QString kindName;
};
QList<EarningLine> EarningLines(const db::Rows& reportRows);

// The SpreadsheetML 2003 workbook: a title, then per run of consecutive lines of one kind a
// caption, a header, the lines and a total row whose SUM covers the header and the lines.
// Lines are separated by carriage returns; created is written as the workbook's creation time.
QByteArray EarningWorkbook(const QList<EarningLine>& lines, const QDateTime& created);
// Writes the workbook; false when the file cannot be written.
bool SaveEarningWorkbook(const QList<EarningLine>& lines, const QString& fileName);

} // namespace payroll
