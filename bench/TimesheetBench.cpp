// Times the daily computation of 1,000 employees over 31 days (two pairs a day, a lunch break,
// some hourly and full-day leaves, Sunday holidays, four payroll fields) against its floor: the
// puantaj rows it wrote, every column it writes, written again with the same block writes into a
// fresh database with the same data; then the monthly computation of the same people. Reports
// the peak memory of the computations, counted from after the data set-up.
//
// With "review" as second argument it prints instead the timesheet review report of every row
// the daily computation wrote (template KPuantajGenel.frf, the widest one) to a PDF and reports
// the time to read its rows, the time to prepare it, the time to write the PDF and the peak
// memory. The report runs in a fresh process of its own on the database the first one made,
// so that its peak is the report's and not the daily computation's.

#include "BenchSupport.h"
#include "TimesheetFixture.h"

#include "reports/ReportEngine.h"
#include "reports/ReportPainter.h"
#include "reports/TemplateFile.h"
#include "rules/CodeLists.h"
#include "support/TestDatabase.h"
#include "timesheet/Review.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <optional>

namespace {

QString card(int i) {
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

void addData(TimesheetFixture& f, int persons) {
    rules::PayrollFields(f.dm()).create({0, "Hafta Tatili", "HT", "N", 0, 1});
    f.dm().exec("insert into tatil (kod, ad, hsure, hsbalan, ssksure, htur) "
                "values (1, 'Pazar', 480, 4, 0, '2')");
    db::Transaction tr = f.dm().begin();
    db::Statement holiday = tr.prepare("insert into plang (tarih, gkod, ttkod) values (?, 1, 1)");
    for (QDate d = TimesheetFixture::day(1); d <= TimesheetFixture::day(31); d = d.addDays(1))
        if (d.dayOfWeek() == 7)
            holiday.exec({d});
    db::Statement person =
        tr.prepare("insert into kimlik (ps, pkno, ad, soyad, grup, bolum, maas, msucret) "
                   "values (?, ?, 'Ad', 'Soyad', 1, 1, 30000, 120)");
    db::Statement pair = tr.prepare(
        "insert into gircik (sira, pkno, gtarih, gsaat, gdakika, ctarih, csaat, cdakika, mkod) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, 'T1')");
    db::Statement leave = tr.prepare(
        "insert into ozelizin (sira, pkno, tarih, bassaat, bitsaat, suresaat, basdakika, "
        "bitdakika, suredakika, ebalan, mazeret, otocik) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 3, "
        "'İzin', '0')");
    int sira = 1;
    for (int i = 1; i <= persons; ++i) {
        const QString c = card(i);
        person.exec({i, c});
        for (int n = 1; n <= 31; ++n) {
            const QDate d = TimesheetFixture::day(n);
            const int late = (i + n) % 20;
            pair.exec({sira++, c, d, QString("08:%1").arg(late, 2, 10, QChar('0')), 480 + late, d,
                       "12:00", 720});
            pair.exec({sira++, c, d, "13:00", 780, d, "17:45", 1065});
            if ((i + n) % 29 == 0)
                leave.exec({sira++, c, d, "15:00", "16:00", QVariant(), 900, 960, 60});
            if ((i * 7 + n) % 97 == 0)
                leave.exec({sira++, c, d, QVariant(), QVariant(), "08:00", 0, 0, 480});
        }
    }
    tr.commit();
}

// The columns the daily computation writes: those of every row, then time, minutes and days of
// each payroll field.
QStringList dailyColumns(TDmod& dm) {
    QStringList columns{"pkno",     "tarih",    "giris",        "cikis",        "status",
                        "sskd",     "bolum",    "devamsizliks", "devamsizlikd", "devamsizlikg",
                        "gecs",     "gecd",     "gecg",         "eksiks",       "eksikd",
                        "eksikg",   "erkens",   "erkend",       "erkeng",       "devcezas",
                        "devcezad", "geccezas", "geccezad",     "ekcezas",      "ekcezad",
                        "ercezas",  "ercezad",  "gircik"};
    for (const rules::PayrollField& f : rules::PayrollFields(dm).list())
        columns << QString("saat%1").arg(f.code) << QString("dakika%1").arg(f.code)
                << QString("gun%1").arg(f.code);
    return columns;
}

// The rows the daily computation wrote, written again into a fresh database with the same data.
double floorSeconds(TDmod& computed, int persons) {
    const QStringList columns = dailyColumns(computed);
    const std::vector<QVariantList> rows =
        computed.select("select " + columns.join(',') + " from puantaj order by pkno, tarih").data;
    const bench::KeepProgramFolder keep;
    TimesheetFixture fresh;
    addData(fresh, persons);
    const double seconds = bench::BlockInsertSeconds(fresh.dm(), "puantaj", columns, rows);
    std::printf("floor: %zu rows of %lld columns in %.2f s\n", rows.size(),
                static_cast<long long>(columns.size()), seconds);
    return seconds;
}

// Processor time of this process: on a machine shared with other work the wall-clock figures
// vary from run to run, this much less.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

int reviewReport(TDmod& dm) {
    timesheet::ReviewFilter filter;
    filter.start = TimesheetFixture::day(1);
    filter.end = TimesheetFixture::day(31);
    filter.order = timesheet::ReviewOrder::Card;
    const double before = bench::PeakMegabytes();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    const bool reset = bench::ResetPeak();
    db::Rows rows = timesheet::ReviewRows(dm, filter, timesheet::OvertimeFields(dm));
    const int count = rows.size();
    const double readSeconds = timer.elapsed() / 1000.0;
    const double withRows = bench::CurrentMegabytes();
    const reports::ReportInput input = timesheet::ReviewReportInput(dm, filter, std::move(rows));
    const double withInput = bench::CurrentMegabytes();
    const reports::PreparedReport report = reports::PrepareReport(
        reports::LoadTemplate(SourcePath("Report/") +
                              timesheet::ReviewTemplateName(filter.order, filter.status)),
        input);
    const double prepareSeconds = timer.elapsed() / 1000.0 - readSeconds;
    std::printf("memory in use: %.0f MB before the report, %.0f MB with the rows, %.0f MB with "
                "the report data, %.0f MB with the prepared report\n",
                before, withRows, withInput, bench::CurrentMegabytes());
    QTemporaryDir dir;
    timer.restart();
    reports::WritePdf(report, dir.filePath("review.pdf"));
    const double pdfSeconds = timer.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    // The window prints the rows its list already holds: reading them is the list's time.
    std::printf("review report: %d rows read in %.2f s; %d pages prepared in %.2f s, PDF in "
                "%.2f s, together %.2f s (goal: under 3 s); with the reading %.2f s, processor "
                "time %.2f s\n",
                count, readSeconds, int(report.pages.size()), prepareSeconds, pdfSeconds,
                prepareSeconds + pdfSeconds, readSeconds + prepareSeconds + pdfSeconds, cpu);
    std::printf("peak memory of the report's process: %.0f MB with the database open, %.0f MB "
                "with the report%s (goal: under 150 MB)\n",
                before, bench::PeakMegabytes(), reset ? "" : " and the opening (not reset)");
    return 0;
}

// The report's own process on the database the daily computation filled.
int reviewReportOf(const QString& database) {
    TDmod dm;
    dm.connect(database);
    return reviewReport(dm);
}

int runReviewReportProcess(TimesheetFixture& f) {
    const QString database = f.databasePath();
    f.dm().disconnect();
    QProcess report;
    report.setProcessChannelMode(QProcess::ForwardedChannels);
    report.start(QCoreApplication::applicationFilePath(), {"review-of", database});
    if (!report.waitForFinished(-1) || report.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "the report's process failed\n");
        return 1;
    }
    return report.exitCode();
}

} // namespace

int main(int argc, char** argv) {
    // The report is painted without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "review-of")
        return reviewReportOf(QString::fromLocal8Bit(argv[2]));
    const int persons = argc > 1 ? atoi(argv[1]) : 1000;
    const bool review = argc > 2 && QByteArray(argv[2]) == "review";
    // bench/*.sh --server: the same run once more through the private server of the database.
    std::optional<SharedTestDatabases> shared;
    if (qEnvironmentVariableIsSet("DORVANE_BENCH_SERVER"))
        shared.emplace();
    TimesheetFixture f;
    addData(f, persons);
    if (review) {
        timesheet::DailyComputation(f.dm()).run(f.march(1, 31));
        return runReviewReportProcess(f);
    }

    const bool reset = bench::ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const timesheet::DailyResult daily = timesheet::DailyComputation(f.dm()).run(f.march(1, 31));
    const double dailySeconds = timer.elapsed() / 1000.0;
    const double dailyPeak = bench::PeakMegabytes();
    const double insertSeconds = floorSeconds(f.dm(), persons);
    const bool monthlyReset = bench::ResetPeak();
    timer.restart();
    const double processorBefore = cpuSeconds();
    const timesheet::MonthlyResult monthly =
        timesheet::MonthlyComputation(f.dm()).run(f.march(1, 31));
    const double monthlySeconds = timer.elapsed() / 1000.0;
    const double monthlyProcessor = cpuSeconds() - processorBefore;

    std::printf("daily: %d employees, %d rows in %.2f s\n", daily.employees, daily.rows,
                dailySeconds);
    std::printf("ratio: %.2f (goal: at most 3)\n", dailySeconds / insertSeconds);
    std::printf("monthly: %d employees in %.2f s, processor %.2f s (goal: under 1 s)\n",
                monthly.employees, monthlySeconds, monthlyProcessor);
    std::printf("peak memory of the daily computation: %.0f MB%s (goal: under 200 MB)\n", dailyPeak,
                reset ? "" : " with the data set-up (not reset)");
    std::printf("peak memory of the monthly computation: %.0f MB%s\n", bench::PeakMegabytes(),
                monthlyReset ? "" : " with all before it (not reset)");
    return 0;
}
