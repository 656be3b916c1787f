#pragma once

#include "db/TDmod.h"
#include "personnel/PersonFilter.h"
#include "reports/Expression.h"

#include <QDate>
#include <QList>
#include <QString>

// The timesheet review: daily timesheet rows of a date range narrowed by person, status and
// code lists, in one of four orders, for the grid, the report and the spreadsheet file.
namespace timesheet {

// In the order of the window's "Durum" list.
enum class ReviewStatus {
    All,
    Absent,
    Late,
    EarlyLeave,
    MissingTime,
    ShortWork,
    Overtime,
    NoOvertime,
    Working
};
// In the order of the window's "Sıralama" choices.
enum class ReviewOrder { Date, Card, Name, Department };

// The window's texts: the "Durum" item ("Geç Kalanlar") and the "Sıralama" choice
// ("Kart No, Tarih, Saat").
QString ReviewStatusText(ReviewStatus status);
QString ReviewOrderText(ReviewOrder order);

struct ReviewFilter {
    QDate start;
    QDate end;
    QString card; // five digits with "0" for blanks; "00000" or empty for every person
    QString name; // the beginning of the first name; blank for any
    QString surname;
    ReviewStatus status = ReviewStatus::All;
    personnel::CodeChoice codes; // indexed by personnel::CodeList
    ReviewOrder order = ReviewOrder::Date;
};

// The codes of the overtime payroll fields (kind "M"), in code order.
QList<int> OvertimeFields(TDmod& dm);

// Every column of puantaj, the person's AD, SOYAD and PS and the names of the person's group,
// department, duty, status, service and company (GRUPAD, BOLUMAD, GOREVAD, DURUMAD, SERVISAD,
// FIRMAAD). The overtime statuses look at the given fields.
QString ReviewQuery(const ReviewFilter& filter, const QList<int>& overtimeFields,
                    db::Params& params);
db::Rows ReviewRows(TDmod& dm, const ReviewFilter& filter, const QList<int>& overtimeFields);

// The columns of the grid and of the spreadsheet file, in order: card, names, day, entry and
// exit, one per payroll field (its SAAT column under its short name), the absence, lateness,
// missing, early-leaving and penalty times, insured days and the status text.
struct ReviewColumn {
    QString name;    // query column
    QString caption; // grid header
};
QList<ReviewColumn> ReviewColumns(TDmod& dm);
// Columns from this position on are the timesheet's own values (entry time onwards).
constexpr int kFirstTimesheetColumn = 4;

// The report template (in the Report folder) for an order and a status, e.g.
// "APuantajGenel.frf".
QString ReviewTemplateName(ReviewOrder order, ReviewStatus status);

// The data of the printed report (templates Report/[TKAB]Puantaj*.frf): the listed rows as the
// grid has them, in list order, with the derived columns
//   GUNADI                     the Turkish name of the day of TARIH ("Pazartesi")
//   ALANnSAAT, ALANnDAKIKA     the n-th payroll field's SAATk and DAKIKAk (code order)
// and the variables
//   ARALIK                     the range, "dd.mm.yyyy - dd.mm.yyyy"
//   DURUMU                     the "Durum" item, e.g. "Geç Kalanlar"
//   SIRALAMA                   the "Sıralama" choice, e.g. "Kart No, Tarih, Saat"
//   ALANnKAD, ALANnAD          the n-th payroll field's short name and name
// Slots 1 to 8 always exist (empty beyond the last field).
reports::ReportInput ReviewReportInput(TDmod& dm, const ReviewFilter& filter, db::Rows rows);

// The spreadsheet file: row 0 the captions, then one row per timesheet row with each column's
// value as text (days as dd.mm.yyyy). False when the file cannot be created.
bool ExportReview(const QList<ReviewColumn>& columns, const db::Rows& rows,
                  const QString& fileName);

} // namespace timesheet
