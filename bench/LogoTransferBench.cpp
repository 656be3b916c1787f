// Times the Logo transfer file of 1,000 persons (or the count given) with 12 payroll items
// ticked under both "Gn" and "St", against as many plain inserts of their wage rows in the
// same run. Prints the figures in milliseconds and the ratio of each time format, classic and
// decimal; goal: each under one second.

#include "common/IniFile.h"
#include "rules/CodeLists.h"
#include "support/TestDatabase.h"
#include "transfer/LogoTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr int kItems = 12;

std::vector<int> addFields(TDmod& dm) {
    std::vector<int> codes;
    rules::PayrollFields fields(dm);
    for (int i = 1; i <= kItems; ++i) {
        rules::PayrollField f;
        f.name = "Alan " + QString::number(i);
        f.shortName = "A" + QString::number(i);
        codes.push_back(fields.create(f));
    }
    return codes;
}

void addPersons(TDmod& dm, int count) {
    db::Transaction tr = dm.begin();
    db::Statement insert =
        tr.prepare("insert into KIMLIK (PS, PKNO, AD, SOYAD, GRUP, BOLUM, IGTARIH, SICILNO, "
                   "BHNO) values (?, ?, ?, ?, 1, 1, ?, ?, ?)");
    for (int i = 1; i <= count; ++i)
        insert.exec({i, QString::number(i).rightJustified(5, '0'), "Ayşe", "Yılmaz",
                     QDate(2015, 1, 1), "S" + QString::number(i), "001002003"});
    tr.commit();
}

// The wage rows: the reference figure of plain inserts.
double addWageRows(TDmod& dm, int count, const std::vector<int>& codes) {
    QString columns = "PKNO, BASTAR, BITTAR, NCGUN, DEVS, DEVG";
    QString marks = "?, ?, ?, ?, ?, ?";
    for (int k : codes) {
        columns += QString(", SAAT%1, GUN%1").arg(k);
        marks += ", ?, ?";
    }
    QElapsedTimer t;
    t.start();
    db::Transaction tr = dm.begin();
    db::Statement insert =
        tr.prepare("insert into UCRETLER (" + columns + ") values (" + marks + ")");
    for (int i = 1; i <= count; ++i) {
        db::Params row{QString::number(i).rightJustified(5, '0'),
                       QDate(2030, 3, 1),
                       QDate(2030, 3, 31),
                       26.0,
                       "02:00",
                       1.0};
        for (size_t k = 0; k < codes.size(); ++k)
            row << "173:20" << 22.0;
        insert.exec(row);
    }
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString(argv[1]).toInt() : 1000;
    TestDatabase t;
    t.dm().exec("insert into GRUP (KOD, AD, TSAAT) values (1, 'Merkez', 13500)");
    const std::vector<int> codes = addFields(t.dm());
    addPersons(t.dm(), count);
    const double inserts = addWageRows(t.dm(), count, codes);

    QList<transfer::TransferItem> items = transfer::TransferItems(t.dm());
    for (int i = 0; i < kItems; ++i) {
        items[i].days = items[i].time = true;
        items[i].code = "K" + QString::number(i + 1);
    }
    transfer::TransferFilter filter;
    filter.start = QDate(2030, 3, 1);
    filter.end = QDate(2030, 3, 31);
    const QString out = t.folder() + "/Bordro.ltx";
    double slowest = 0;
    for (const bool classic : {false, true}) {
        transfer::TransferScreen screen;
        screen.classicTime = classic;
        QElapsedTimer timer;
        timer.start();
        const int written = transfer::WriteTransferFile(t.dm(), filter, screen, items,
                                                        t.folder() + "/LogoWin.ini", out);
        const double ms = timer.nsecsElapsed() / 1e6;
        slowest = std::max(slowest, ms);
        std::printf("transfer (%s time): %d persons x %d items, %lld bytes, %.1f ms; transfer / "
                    "inserts = %.2f\n",
                    classic ? "classic" : "decimal", written, kItems,
                    static_cast<long long>(QFileInfo(out).size()), ms, ms / inserts);
    }
    std::printf("plain inserts of the %d wage rows: %.1f ms; slower format / inserts = %.2f\n",
                count, inserts, slowest / inserts);
    return slowest < 1000 ? 0 : 1;
}
