// Times Gatrova's terminal import (1,000 persons, 100,000 lines by default: four records per
// person and day) and the break computation of every person over 31 days, each against as many
// plain inserts into the same table with one prepared statement in the same database.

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

double plainInserts(TDmod& dm, const QString& sql, int rows,
                    const std::function<db::Params(int)>& values) {
    QElapsedTimer timer;
    timer.start();
    db::Transaction tr = dm.begin();
    db::Statement insert = tr.prepare(sql);
    for (int i = 0; i < rows; ++i)
        insert.exec(values(i));
    tr.commit();
    return timer.elapsed() / 1000.0;
}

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
    const double importInserts =
        plainInserts(f.dm(),
                     "insert into extgc (pkno, girtar, girsaat, girdak, girsan, isltar) values (?, "
                     "?, ?, ?, ?, ?)",
                     lines, [](int i) {
                         const QDate d = QDate(2030, 1, 1).addDays(i / 1000);
                         return db::Params{card(i % 1000 + 1), d, "08:00", 480, 28800, d};
                     });
    std::printf("import: %d lines in %.2f s (accepted %d, rejected %d)\n", lines, importSeconds,
                r.counters.accepted, r.counters.rejected);
    std::printf("plain insert: %d rows in %.2f s\nimport ratio: %.2f\n", lines, importInserts,
                importSeconds / importInserts);

    const QDate from(2024, 3, 1), to(2024, 3, 31);
    timer.restart();
    const int written = ComputePersons(f.dm(), CardsInRange(f.dm(), "", ""), from, to);
    const double computeSeconds = timer.elapsed() / 1000.0;
    const int days = persons * 31;
    const double computeInserts =
        plainInserts(f.dm(),
                     "insert into exthesap (pkno, tarih, kulsursaat, kulsurdak, kessursaat, "
                     "kessurdak, ucret) values (?, ?, ?, ?, ?, ?, ?)",
                     days, [](int i) {
                         return db::Params{card(i % 1000 + 1),
                                           QDate(2030, 1, 1).addDays(i / 1000),
                                           "01:00",
                                           60,
                                           "00:10",
                                           10,
                                           5.0};
                     });
    std::printf("compute: %d persons x 31 days in %.2f s (%d result rows)\n", persons,
                computeSeconds, written);
    std::printf("plain insert: %d rows in %.2f s\ncompute ratio: %.2f\n", days, computeInserts,
                computeSeconds / computeInserts);
    return 0;
}
