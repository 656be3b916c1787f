// Times the transaction import of a generated file (1,000 persons, 100,000 lines by default:
// two to four records per person and day, some special cards, some lines to reject) against two
// floors in the same run: the rows the import left (pairs and leaves) written again with the
// block writes the programs use into a fresh database with the same data set-up, and, as
// before, as many gircik rows as lines inserted one per statement. Reports the import's peak
// memory, counted from after the set-up.

#include "BenchSupport.h"
#include "GeneratedFile.h"
#include "ImportFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>
#include <optional>

namespace {

double plainInsert(TDmod& dm, int rows) {
    QElapsedTimer timer;
    timer.start();
    db::Transaction tr = dm.begin();
    db::Statement insert = tr.prepare("insert into gircik(sira,pkno,gtarih,gdakika,gsaat,mkod) "
                                      "values(?,?,?,?,?,?)");
    for (int i = 0; i < rows; ++i)
        insert.exec({100000000 + i, QStringLiteral("%1").arg(i % 1000 + 1, 5, 10, QLatin1Char('0')),
                     QDate(2030, 1, 1).addDays(i / 1000), 480 + i % 60, "08:00", "T1"});
    tr.commit();
    return timer.elapsed() / 1000.0;
}

// The columns the import writes, and the rows it left in them.
const QStringList kPairColumns{"sira",   "pkno",    "gtarih", "gdakika", "gsaat",
                               "ctarih", "cdakika", "csaat",  "mkod",    "bolum"};
const QStringList kLeaveColumns{"sira",    "pkno",      "ebalan",  "suredakika", "suresaat",
                                "tarih",   "tip",       "mazeret", "bassaat",    "basdakika",
                                "bitsaat", "bitdakika", "otocik"};

std::vector<QVariantList> rowsOf(TDmod& dm, const QString& table, const QStringList& columns) {
    return dm.select("select " + columns.join(',') + " from " + table + " order by sira").data;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? atoi(argv[1]) : 1000;
    const int lines = argc > 2 ? atoi(argv[2]) : 100000;
    // bench/*.sh --server: the same run once more through the private server of the database.
    std::optional<SharedTestDatabases> shared;
    if (qEnvironmentVariableIsSet("DORVANE_BENCH_SERVER"))
        shared.emplace();
    ImportFixture f;
    AddGeneratedData(f, persons);
    const QString file = f.writeFile(GeneratedLines(persons, lines));

    const bool reset = bench::ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    const terminals::ImportResult r = f.importFile(file, false);
    const double importSeconds = timer.elapsed() / 1000.0;
    const double importCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    const double peak = bench::PeakMegabytes();
    const terminals::ImportCounters& c = r.counters;
    std::printf("import: %d lines in %.2f s, %.2f s CPU, peak memory %.0f MB%s (transferred %d, "
                "undefined %d, date/time %d, repeated %d, terminal %d, special card %d)\n",
                lines, importSeconds, importCpu, peak, reset ? "" : " with the set-up (not reset)",
                c.transferred, c.undefinedCard, c.invalidDateTime, c.repeated, c.invalidTerminal,
                c.invalidSpecialCard);

    const std::vector<QVariantList> pairs = rowsOf(f.dm(), "gircik", kPairColumns);
    const std::vector<QVariantList> leaves = rowsOf(f.dm(), "ozelizin", kLeaveColumns);
    double blockSeconds = 0;
    {
        const bench::KeepProgramFolder keep;
        ImportFixture floor;
        AddGeneratedData(floor, persons);
        blockSeconds = bench::BlockInsertSeconds(floor.dm(), "gircik", kPairColumns, pairs) +
                       bench::BlockInsertSeconds(floor.dm(), "ozelizin", kLeaveColumns, leaves);
    }
    std::printf("block insert: %zu pair and %zu leave rows in %.2f s\nratio: %.2f\n", pairs.size(),
                leaves.size(), blockSeconds, importSeconds / blockSeconds);

    const std::clock_t insertCpu = std::clock();
    const double insertSeconds = plainInsert(f.dm(), lines);
    std::printf("plain insert: %d rows in %.2f s, %.2f s CPU\nratio to plain insert: %.2f\n", lines,
                insertSeconds, double(std::clock() - insertCpu) / CLOCKS_PER_SEC,
                importSeconds / insertSeconds);
    return 0;
}
