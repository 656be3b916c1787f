#include "cli/Cli.h"

#include "payroll/GeneralPayroll.h"
#include "payroll/PayrollQuery.h"
#include "payroll/PayrollReport.h"
#include "payroll/PayrollWorkbook.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"

#include <QCommandLineParser>

namespace {

using namespace payroll;

const char* const kOrders[] = {"kart", "ad", "soyad", "giris", "sicil"};

void addOptions(QCommandLineParser& parser) {
    parser.addHelpOption();
    AddConnectionOptions(parser);
    parser.addOption(
        {"template", "GenelBordro (genel maaş bordrosu) veya Pusula (maaş pusulaları).", "AD"});
    parser.addOption({"from", "Dönem başlangıç tarihi (GG.AA.YYYY).", "DD.MM.YYYY"});
    parser.addOption({"to", "Dönem bitiş tarihi (GG.AA.YYYY).", "DD.MM.YYYY"});
    parser.addOption({"card-from", "Kart no başlangıç.", "PKNO"});
    parser.addOption({"card-to", "Kart no bitiş.", "PKNO"});
    AddCodeListOptions(parser);
    parser.addOption({"order", "Sıralama: kart, ad, soyad, giris, sicil.", "SIRA", "kart"});
    parser.addOption({"by-department", "Bölümler arası maliyet raporu (GenelBordro)."});
    parser.addOption({"report-type",
                      "Rapor tipi: 0 Genel Bordro, n n'inci özel rapor "
                      "(GenelBordro; verilmezse Options.ini'deki).",
                      "N"});
    parser.addOption({"pdf", "Raporun yazılacağı PDF dosyası.", "DOSYA"});
    parser.addOption(
        {"xlsx", "Genel bordronun aktarılacağı .xlsx dosyası (GenelBordro).", "DOSYA"});
}

PayrollFilter filterFrom(const QCommandLineParser& parser, TDmod& dm) {
    PayrollFilter f;
    f.start = DateOption(parser, "from");
    f.end = DateOption(parser, "to");
    f.cardFrom = parser.value("card-from").trimmed();
    f.cardTo = parser.value("card-to").trimmed();
    f.codes = CodeListOptions(parser, dm);
    const auto order = std::find(std::begin(kOrders), std::end(kOrders), parser.value("order"));
    if (order == std::end(kOrders))
        throw CliError{"--order kart, ad, soyad, giris veya sicil olmalı."};
    f.order = PayrollOrder(order - std::begin(kOrders));
    return f;
}

void writePdf(const reports::ReportDefinition& definition, const reports::ReportInput& input,
              const QString& file, const QString& what) {
    const reports::PreparedReport prepared = reports::PrepareReport(definition, input);
    reports::WritePdf(prepared, file);
    PrintLine(QStringLiteral("%1: %2 personel, %3 sayfa, %4")
                  .arg(what)
                  .arg(input.rows.size())
                  .arg(prepared.pages.size())
                  .arg(file));
}

void generalPayroll(const QCommandLineParser& parser, TDmod& dm, const PayrollFilter& filter) {
    const QString options = OptionsFile();
    PayrollRequest request{ReadGeneralPayrollOptions(options), filter.start, filter.end,
                           parser.isSet("by-department")};
    PayrollCatalogue catalogue = BuildPayrollCatalogue(dm, request.options.widths);
    ReadColumnTicks(options, catalogue);
    const PayrollLayout layout = ChosenLayout(catalogue);
    const SpecialReports special = ReadSpecialReports(options);
    const int type =
        parser.isSet("report-type") ? parser.value("report-type").toInt() : special.defaultIndex;
    db::Rows rows = GeneralPayrollRows(dm, filter, request.departmentReport);
    if (parser.isSet("xlsx")) {
        WritePayrollWorkbook(parser.value("xlsx"), request.options.caption, layout, rows,
                             request.options.detailFontSize);
        PrintLine(QStringLiteral("Genel Maaş Bordrosu aktarıldı: %1 personel, %2")
                      .arg(rows.size())
                      .arg(parser.value("xlsx")));
    }
    if (parser.isSet("pdf"))
        writePdf(PayrollReportOfType(request, layout, special, type),
                 PayrollReportInput(std::move(rows), request), parser.value("pdf"),
                 "Genel Maaş Bordrosu");
}

void payStatements(const QCommandLineParser& parser, TDmod& dm, const PayrollFilter& filter) {
    reports::ReportInput input;
    input.rows = PayStatementRows(dm, filter);
    writePdf(reports::LoadTemplate(PayStatementTemplate()), input, parser.value("pdf"),
             "Personel Maaş Pusulası");
}

int runReport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Genel maaş bordrosunu veya maaş pusulalarını bir dönem için PDF (ve .xlsx) olarak yazar.");
    addOptions(parser);
    parser.process(arguments);
    const QString name = parser.value("template").trimmed();
    const bool general = name.compare("GenelBordro", Qt::CaseInsensitive) == 0;
    if (!general && name.compare("Pusula", Qt::CaseInsensitive) != 0)
        throw CliError{"--template GenelBordro veya Pusula olmalı."};
    if (!parser.isSet("pdf") && !(general && parser.isSet("xlsx")))
        throw CliError{"--pdf DOSYA gerekli."};
    const auto session = OpenCliSession(parser, "RAPOR");
    const PayrollFilter filter = filterFrom(parser, session->dm);
    if (general)
        generalPayroll(parser, session->dm, filter);
    else
        payStatements(parser, session->dm, filter);
    return 0;
}

const CliRegistration registration({"report", "Genel maaş bordrosu ve maaş pusulaları (PDF).",
                                    runReport});

} // namespace
