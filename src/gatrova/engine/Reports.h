#pragma once

#include "db/TDmod.h"
#include "gatrova/engine/Selection.h"
#include "reports/Expression.h"
#include "reports/PreparedReport.h"

#include <QDate>
#include <QString>

// The three reports and what their templates (Report/KGirCik.frf, KHesap.frf, HesapSonuc.frf,
// HesapSonucGrup.frf) receive.
namespace gatrova {

// The person's periods whose entry lies in the range (KGirCik.frf): the extgc columns, the
// person's record as the data set KIMLIK and ARALIK "dd.mm.yyyy - dd.mm.yyyy".
reports::ReportInput PersonPeriodsReport(TDmod& dm, const QString& card, const QDate& from,
                                         const QDate& to);
// The person's results of the range (KHesap.frf): the exthesap columns, KIMLIK and ARALIK.
reports::ReportInput PersonResultsReport(TDmod& dm, const QString& card, const QDate& from,
                                         const QDate& to);

enum class ResultType { All, OverAllowance, WithinAllowance }; // "Genel", "Süreyi Aşanlar", ...
const QStringList& ResultTypeNames();
// "", "Firma", "Bölüm", "Görev", "Durum", "Servis", "Grup"; index 0 is no grouping.
const QStringList& GroupingNames();

struct GeneralReportRequest {
    QDate from, to;
    ResultType type = ResultType::All;
    int grouping = 0; // index in GroupingNames
    OrgFilter filter;
    CardRange cards;
};

// Per person (and per grouping entry, as AD, when grouped): PKNO, PERAD, SOYAD, KULSUR, KESSUR,
// KESUCRET summed over the range; the variable GRUPLAMA holds the grouping's name.
reports::ReportInput GeneralReport(TDmod& dm, const GeneralReportRequest& request);
QString GeneralReportTemplate(const GeneralReportRequest& request);

inline const char* const kPeriodsTemplate = "KGirCik.frf";
inline const char* const kResultsTemplate = "KHesap.frf";

// Prepares the template file over the input (throws reports::ReportError).
reports::PreparedReport PrepareTemplate(const QString& file, const reports::ReportInput& input);

} // namespace gatrova
