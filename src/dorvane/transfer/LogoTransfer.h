#pragma once

#include "db/TDmod.h"
#include "personnel/PersonFilter.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class IniFile;

// The timesheet transfer file for the Logo accounting package: per person a line of fixed
// columns, then one line for each payroll item ticked in the item grid. The items, the time
// format and the column layout live in Transfer/LogoWin.ini, section [Screen].
namespace transfer {

// One row of the item grid below its heading row (row n of the settings is item n - 1): the
// payroll fields in code order, then absence, lateness, missing time and early leaving.
struct TransferItem {
    QString caption;
    QString dayColumn;  // wage-row column of the days
    QString timeColumn; // wage-row column of the time
    bool days = false;  // "Gn" ticked
    bool time = false;  // "St" ticked
    QString code;       // "Kod": the item's code in the accounting package
};

QList<TransferItem> TransferItems(TDmod& dm);

struct TransferScreen {
    QString fileName;
    bool classicTime = false; // "07:30"; otherwise decimal hours "07,50"
    QString timeFormat = "0.##";
};

// Transfer/LogoWin.ini of the program folder.
QString TransferSettingsFile();

// Reads FileName, TimeFormatType, TimeFormat and the BKod, BGun, BSaat keys of every item;
// absent keys leave the defaults and empty cells.
void ReadTransferSettings(const IniFile& ini, TransferScreen& screen, QList<TransferItem>& items);
// Writes those keys (row 0 gets the heading texts) and keeps every other line of the file,
// the column layout included. False with the reason when the file cannot be written.
bool SaveTransferSettings(const QString& path, const TransferScreen& screen,
                          const QList<TransferItem>& items, QString* error = nullptr);

// A field of a fixed-column line: its text written from column start (from 0), at most width
// characters, left-aligned.
struct LineField {
    QString text;
    int start = 0;
    int width = 0;
};
// A line as long as the end of its last field, blanks where no text stands. A field reaching
// past the line's end is cut there. The positions come from the settings file: a line ends at
// kLongestTransferLine characters whatever they say.
constexpr int kLongestTransferLine = 1024;
QString FixedColumnLine(const QList<LineField>& fields);

// The lines of a wage row (a row of TransferQuery) with the columns where the layout of the
// settings file places them: the person's line, and the line of one ticked item.
QString PersonLine(const IniFile& layout, const db::Rows& rows, int row);
QString ItemLine(const IniFile& layout, const db::Rows& rows, int row, const TransferItem& item,
                 const TransferScreen& screen);
// Decimal hours of a duration text ("07:30", "173:20") in the number format, always with ","
// before the decimals: "07:30" with "0.##" is "7,5". An empty or unreadable text gives "0".
QString DecimalHours(const QString& durationText, const QString& format);

struct TransferFilter {
    QDate start; // only wage rows of exactly this period
    QDate end;
    personnel::CodeChoice codes; // indexed by personnel::CodeList
    QString cardFrom;            // compared as text; one bound alone is an upper bound
    QString cardTo;
};

// The persons employed at some time in the period with their wage row of exactly the period,
// by card number.
QString TransferQuery(const TransferFilter& filter, const std::vector<int>& fieldCodes,
                      db::Params& params);

using TransferProgress = std::function<void(int done, int total)>;

// Writes the transfer file: the two header lines, an empty line, then the person and item
// lines, CR LF, Windows-1254. The column layout is read from the settings file now, so an
// edited layout counts at the next transfer. The file is replaced only once it is complete.
// Throws std::runtime_error with a Turkish message when it cannot be written. Returns the
// number of persons written.
int WriteTransferFile(TDmod& dm, const TransferFilter& filter, const TransferScreen& screen,
                      const QList<TransferItem>& items, const QString& settingsFile,
                      const QString& outputFile, const TransferProgress& progress = {});

} // namespace transfer
