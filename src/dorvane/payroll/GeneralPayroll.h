#pragma once

#include "reports/ReportDefinition.h"
#include "rules/CodeLists.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The general payroll ("Genel Maaş Bordrosu"): its settings in Data/Options.ini, the column
// catalogue built from them and from the payroll fields and extra kinds, and the columns chosen.
namespace payroll {

// One column of the catalogue: where its value comes from and how it is shown.
struct PayrollColumn {
    QString source;  // field of the query or a report expression; empty: no data
    QString caption; // heading in the report and the spreadsheet
    int top = 25;
    int width = 0;
    QString mask; // print mask
    reports::Align align = reports::Align::Left;
    bool total = false;
    QString exportFormat;  // spreadsheet number format, empty for the general one
    bool fullName = false; // "Ad Soyad": first name and surname joined
    bool chosen = false;
    QString sample; // the widest value expected; a width of 0 is fitted to it and the caption
};

// An entry of a check list: the item text and its column.
struct CatalogueItem {
    QString item;
    PayrollColumn column;
};

enum GridCell { kDayCell, kTimeCell, kAmountCell };

// A row of the "Bordro Alanları" grid: day, time and amount columns under one group heading.
struct GridRow {
    QString name;
    QString heading;
    std::array<std::optional<PayrollColumn>, 3> cells;
};

struct PayrollCatalogue {
    std::vector<CatalogueItem> fixed;
    std::vector<GridRow> grid;
    std::vector<CatalogueItem> extras;
    std::vector<CatalogueItem> payments;
};

// Column widths of the page "Kağıt Ayarları"; 0 (never saved) fits the column to its caption
// and values.
struct ColumnWidths {
    int kartNo = 0, sicilNo = 0, adSoyad = 0, gun = 0, saat = 0, ucret = 0, imza = 0, bhn = 0,
        sskNo = 0, tarih = 0;
};

struct PaperSize {
    QString name;
    double widthMm;
    double heightMm;
};
const std::vector<PaperSize>& PaperSizes(); // "A3 297 x 420 mm", ...

// [GenelBordro] of Data/Options.ini without the column ticks.
struct GeneralPayrollOptions {
    QString caption = "Genel Maaş Bordrosu";
    int captionColor = 0xFFFFFF; // BGR, as the colour dialog stores it
    int captionFontColor = 0;    // BGR
    int captionFontSize = 14;    // points
    QString captionFontName = "MS Sans Serif";
    bool landscape = true;
    bool rowLines = true;
    bool columnLines = true;
    int detailFontSize = 8;
    int lineHeight = 15;
    int paperType = 0;
    int leftMargin = 15; // mm
    int rightMargin = 15;
    ColumnWidths widths;
};

// A user-defined report of [SpecicalReport]: its name and definition file.
struct SpecialReport {
    QString caption;
    QString fileName;
};

struct SpecialReports {
    std::vector<SpecialReport> reports;
    int defaultIndex = 0; // 0 is "Genel Bordro", n the n-th special report
};

// The settings file of the general payroll: Data/Options.ini of the program folder.
QString OptionsFile();

// Readers take the settings file's path; a missing file gives the defaults, an unreadable one
// throws std::runtime_error.
GeneralPayrollOptions ReadGeneralPayrollOptions(const QString& optionsFile);
SpecialReports ReadSpecialReports(const QString& optionsFile);

// The catalogue in its order: fixed columns, one grid row per payroll field (code order) and
// the ten standard rows, the extra kinds (code order) with their totals, the payments.
PayrollCatalogue BuildPayrollCatalogue(const std::vector<rules::PayrollField>& fields,
                                       const std::vector<rules::ExtraKind>& kinds,
                                       const ColumnWidths& widths);
PayrollCatalogue BuildPayrollCatalogue(TDmod& dm, const ColumnWidths& widths);

// Sets the chosen flags from the saved ticks (G/S/U + row, SA/EX/Odemeler + position); when
// no tick was ever saved, the standard columns are chosen.
void ReadColumnTicks(const QString& optionsFile, PayrollCatalogue& catalogue);

// The standard layout: card number and name, every payroll field's days, hours and amount,
// the four deficiencies (days of absence, hours of the others, their amounts), extra earnings
// and deductions, transport and meal money, the paid and remaining amounts and the net total.
void ChooseStandardColumns(PayrollCatalogue& catalogue);

// Writes every key of [GenelBordro], the ticks and [SpecicalReport] Default; every other line
// of the file stays as it was. Throws std::runtime_error when the file cannot be written.
void SaveGeneralPayrollSettings(const QString& optionsFile, const GeneralPayrollOptions& values,
                                const PayrollCatalogue& catalogue, int reportType);

// The chosen columns in catalogue order, with the group headings of the grid rows that have
// chosen columns: a heading spans count columns from first.
struct ColumnGroup {
    QString heading;
    int first = 0;
    int count = 0;
};

struct PayrollLayout {
    std::vector<PayrollColumn> columns;
    std::vector<ColumnGroup> groups;
};

PayrollLayout ChosenLayout(const PayrollCatalogue& catalogue);

} // namespace payroll
