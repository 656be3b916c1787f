// Times what the personnel browser does when it opens: connect, list every person, count
// them and fill the list model. Prints one line per step in milliseconds.

#include "personnel/PersonBrowser.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>

#include <cstdio>

namespace {

void addPersons(TDmod& dm, int count) {
    db::Transaction tr = dm.begin();
    db::Statement insert = tr.prepare("insert into KIMLIK (PS, PKNO, AD, SOYAD, GRUP, BOLUM, "
                                      "IGTARIH, ICTARIH, MAAS) values (?, ?, ?, ?, 1, 1, ?, ?, ?)");
    const QStringList names = {"Ayşe", "Mehmet", "İsmail", "Çağla", "Şükrü", "Ömer", "Ümran"};
    for (int i = 1; i <= count; ++i)
        insert.exec({i, QString::number(i), names[i % names.size()],
                     "Soyad" + QString::number(i % 97), QDate(2015, 1, 1).addDays(i % 3000),
                     i % 10 == 0 ? QVariant(QDate(2024, 1, 1)) : QVariant(), 30000.0});
    tr.commit();
}

void fillModel(QStandardItemModel& model, const db::Rows& rows) {
    model.clear();
    model.setRowCount(rows.size());
    model.setColumnCount(4);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            model.setItem(r, c, new QStandardItem(rows.value(r, c + 1).toString()));
}

double timed(const char* step, const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%-34s %8.1f ms\n", step, ms);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString(argv[1]).toInt() : 10000;

    TestDatabase t;
    t.dm().exec("insert into GRUP (KOD, AD, TSAAT) values (1, 'Merkez', 13500)");
    addPersons(t.dm(), count);
    t.dm().disconnect();
    std::printf("%d persons\n", count);

    QStandardItemModel model;
    db::Rows rows;
    double open = timed("connect", [&] { t.dm().connect(t.path()); });
    const auto listAndCount = [&](personnel::ListOrder order) {
        personnel::PersonListRequest request;
        request.order = order;
        rows = personnel::ListPersons(t.dm(), request);
        personnel::CountPersons(t.dm());
        fillModel(model, rows);
    };
    open += timed("first list, counts, model", [&] { listAndCount(personnel::ListOrder::Card); });
    std::printf("%-34s %8.1f ms (%d rows)\n", "open and list", open, rows.size());
    timed("re-list by surname", [&] { listAndCount(personnel::ListOrder::Surname); });
    timed("re-list by card", [&] { listAndCount(personnel::ListOrder::Card); });
    return open < 1000 ? 0 : 1;
}
