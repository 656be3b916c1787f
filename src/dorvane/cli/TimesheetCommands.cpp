#include "cli/Cli.h"

#include "personnel/PersonFilter.h"
#include "timesheet/DailyComputation.h"
#include "timesheet/MonthlyComputation.h"

#include <QCommandLineParser>

namespace {

using namespace timesheet;

void addSelectionOptions(QCommandLineParser& parser) {
    parser.addHelpOption();
    AddConnectionOptions(parser);
    parser.addOption({"from", "Başlangıç tarihi (GG.AA.YYYY).", "DD.MM.YYYY"});
    parser.addOption({"to", "Bitiş tarihi (GG.AA.YYYY).", "DD.MM.YYYY"});
    parser.addOption({"card-from", "Kart no başlangıç.", "PKNO"});
    parser.addOption({"card-to", "Kart no bitiş.", "PKNO"});
    AddCodeListOptions(parser);
}

Selection selectionFrom(const QCommandLineParser& parser, TDmod& dm) {
    Selection s;
    s.start = DateOption(parser, "from");
    s.end = DateOption(parser, "to");
    s.cardFrom = parser.value("card-from").trimmed();
    s.cardTo = parser.value("card-to").trimmed();
    s.codes = CodeListOptions(parser, dm);
    return s;
}

int runDaily(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Seçilen personelin günlük puantajını hesaplar.");
    addSelectionOptions(parser);
    parser.process(arguments);
    const auto session = OpenCliSession(parser, "PUANTAJ");
    const Selection sel = selectionFrom(parser, session->dm);
    session->session->log(ActivityKind::TimesheetRuns, DailyActivityMessage(sel.start, sel.end));
    DailyObserver obs;
    QStringList warnings;
    obs.log = [&](const QString& line) {
        if (line.contains("Eksik") || line.contains("Bulunamadı"))
            warnings << line;
    };
    const DailyResult r = DailyComputation(session->dm).run(sel, obs);
    if (r.check != SelectionCheck::Passed)
        throw CliError{SelectionCheckMessage(r.check)};
    for (const QString& w : warnings)
        PrintLine(w);
    PrintLine(QStringLiteral("Günlük puantaj: %1 personel, %2 gün satırı, %3 - %4.")
                  .arg(r.employees)
                  .arg(r.rows)
                  .arg(DayText(sel.start), DayText(sel.end)));
    return 0;
}

int runMonthly(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Seçilen personelin dönem ücret satırlarını hesaplar.");
    addSelectionOptions(parser);
    parser.process(arguments);
    const auto session = OpenCliSession(parser, "PUANTAJ");
    const Selection sel = selectionFrom(parser, session->dm);
    session->session->log(ActivityKind::TimesheetRuns, MonthlyActivityMessage(sel.start, sel.end));
    const MonthlyResult r = MonthlyComputation(session->dm).run(sel);
    if (!r.completed())
        throw CliError{SelectionCheckMessage(r.check)};
    for (const QString& w : r.warnings)
        PrintLine(w);
    PrintLine(QStringLiteral("Aylık puantaj: %1 personel, dönem %2 - %3.")
                  .arg(r.employees)
                  .arg(DayText(sel.start), DayText(sel.end)));
    return 0;
}

const CliRegistration daily{{"daily", "Günlük puantajı hesaplar.", runDaily}};
const CliRegistration monthly{
    {"monthly", "Aylık puantajı (ücret satırlarını) hesaplar.", runMonthly}};

} // namespace
