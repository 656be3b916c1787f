// Times Gatrova's terminal import (1,000 persons, 100,000 lines by default: four records per
// person and day) and the break computation of every person over 31 days, each against its
// floor: the rows it left in its table (the import's periods, the computation's days with
// records), every column it fills, inserted again one statement per row as Gatrova writes them,
// in the same database and dated six years on.

#include "GatrovaFixture.h"

#include "gatrova/engine/Computation.h"
#include "gatrova/engine/GroupSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace gatrova;

namespace {

QString card(int i) {
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

QStringList generatedLines(int persons, int lines) {
    static const char* const times[] = {"08:00", "12:05", "13:10", "17:30"};
    QStringList result;
    for (int i = 0; result.size() < lines; ++i) {
        const int day = i / (persons * 4);
        const int person = (i / 4) % persons + 1;
        result << Line(card(person), QDate(2024, 3, 1).addDays(day).toString("dd.MM.yyyy"),
                       times[i % 4], QString::number(i % 50 + 10));
    }
    return result;
}

// Inserts the rows again, each dated six years on, one statement per row; returns the seconds.
double insertAgain(TDmod& dm, const QString& table, const QStringList& columns,
                   const std::vector<QVariantList>& rows) {
    QStringList marks;
    for (int c = 0; c < columns.size(); ++c)
        marks << "?";
    QElapsedTimer timer;
    timer.start();
    db::Transaction tr = dm.begin();
    db::Statement insert = tr.prepare("insert into " + table + " (" + columns.join(", ") +
                                      ") values (" + marks.join(", ") + ")");
    for (QVariantList row : rows) {
        for (QVariant& v : row)
            if (v.typeId() == QMetaType::QDate)
                v = v.toDate().addYears(6);
        insert.exec(row);
    }
    tr.commit();
    return timer.elapsed() / 1000.0;
}

std::vector<QVariantList> rowsOf(TDmod& dm, const QString& table, const QStringList& columns) {
    return dm.select("select " + columns.join(", ") + " from " + table).data;
}

const QStringList kPeriodColumns{"pkno",    "girtar", "girsaat", "girdak", "girsan", "ciktar",
                                 "ciksaat", "cikdak", "ciksan",  "srsaat", "srdak",  "isltar"};
const QStringList kDayColumns{"pkno",       "tarih",     "kulsursaat", "kulsurdak",
                              "kessursaat", "kessurdak", "ucret"};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? atoi(argv[1]) : 1000;
    const int lines = argc > 2 ? atoi(argv[2]) : 100000;
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    GroupSettings(f.dm()).addBreak(1, "Öğle", "12:00", "13:00");
    GroupSettings(f.dm()).saveParameters({1, DayTotal, 1, NormalWage, 60, -1});
    {
        db::Transaction tr = f.dm().begin();
        db::Statement person = tr.prepare(
            "insert into kimlik (ps, pkno, ad, soyad, grup, nsucret) values (?, ?, ?, ?, 1, 30)");
        for (int i = 1; i <= persons; ++i)
            person.exec({i, card(i), "Ad", "Soyad"});
        tr.commit();
    }
    const TerminalLayout layout = f.addLayout(5);
    f.writeFile(generatedLines(persons, lines));

    QElapsedTimer timer;
    timer.start();
    const ImportResult r = f.import(layout);
    const double importSeconds = timer.elapsed() / 1000.0;
    const std::vector<QVariantList> periods = rowsOf(f.dm(), "extgc", kPeriodColumns);
    const double importInserts = insertAgain(f.dm(), "extgc", kPeriodColumns, periods);
    std::printf("import: %d lines in %.2f s (accepted %d, rejected %d), %zu period rows left\n",
                lines, importSeconds, r.counters.accepted, r.counters.rejected, periods.size());
    std::printf("plain insert: %zu rows in %.2f s\nimport ratio: %.2f\n", periods.size(),
                importInserts, importSeconds / importInserts);

    const QDate from(2024, 3, 1), to(2024, 3, 31);
    timer.restart();
    const int written = ComputePersons(f.dm(), CardsInRange(f.dm(), "", ""), from, to);
    const double computeSeconds = timer.elapsed() / 1000.0;
    const std::vector<QVariantList> days = rowsOf(f.dm(), "exthesap", kDayColumns);
    const double computeInserts = insertAgain(f.dm(), "exthesap", kDayColumns, days);
    std::printf("compute: %d persons x 31 days in %.2f s: %d result rows written (the days with "
                "records; %zu in the table)\n",
                persons, computeSeconds, written, days.size());
    std::printf("plain insert: %zu rows in %.2f s\ncompute ratio: %.2f\n", days.size(),
                computeInserts, computeSeconds / computeInserts);
    return 0;
}
