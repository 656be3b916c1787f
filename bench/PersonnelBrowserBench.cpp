// Times what the personnel browser does when it opens with many persons: the window is made
// at start-up; each opening lists every person (list query, counts, list model), moves to the
// first person, reads that person's pages and draws the window. The steps are timed first one
// by one through the engines and the window's list model, then in the window itself, drawn
// without a screen. Prints one line per step in milliseconds; "open and list" is connecting,
// making the window and opening it.

#include "core/Session.h"
#include "personnel/PersonBrowser.h"
#include "personnel/PersonFilter.h"
#include "support/TestDatabase.h"
#include "ui/personnel/PersonnelWidgets.h"
#include "ui/personnel/TPersonelF.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Card numbers are five characters (KIMLIK.PKNO): 00000 to 99999.
constexpr int kMostPersons = 100000;

QString card(int i) {
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

void addPersons(TDmod& dm, int count) {
    db::Transaction tr = dm.begin();
    db::Statement insert = tr.prepare("insert into KIMLIK (PS, PKNO, AD, SOYAD, GRUP, BOLUM, "
                                      "IGTARIH, ICTARIH, MAAS) values (?, ?, ?, ?, 1, 1, ?, ?, ?)");
    const QStringList names = {"Ayşe", "Mehmet", "İsmail", "Çağla", "Şükrü", "Ömer", "Ümran"};
    for (int i = 0; i < count; ++i)
        insert.exec({i + 1, card(i), names[i % names.size()], "Soyad" + QString::number(i % 97),
                     QDate(2015, 1, 1).addDays(i % 3000),
                     i % 10 == 0 ? QVariant(QDate(2024, 1, 1)) : QVariant(), 30000.0});
    tr.commit();
}

double timed(const char* step, const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%-40s %8.1f ms\n", step, ms);
    return ms;
}

// The list as the browser asks for it when it opens: no filter, no search.
personnel::PersonListRequest openingRequest(personnel::ListOrder order) {
    personnel::PersonListRequest request;
    request.filter = personnel::FilterCondition(personnel::PersonFilter{});
    request.order = order;
    return request;
}

void engineSteps(TDmod& dm) {
    db::Rows rows;
    timed("list query",
          [&] { rows = personnel::ListPersons(dm, openingRequest(personnel::ListOrder::Card)); });
    timed("counts", [&] { personnel::CountPersons(dm); });
    personnel_ui::RowsModel model(
        {{"PKNO", "Kart No"}, {"AD", "Adı"}, {"SOYAD", "Soyadı"}, {"IGTARIH", "İş. Gir. Tar."}});
    timed("list model", [&] { model.setRows(std::move(rows)); });
    timed("list model, a screenful of cells", [&] {
        for (int r = 0; r < 40 && r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c), Qt::DisplayRole);
    });
}

void clickOrder(TPersonelF& browser, const QString& caption) {
    for (QRadioButton* b : browser.findChildren<QRadioButton*>())
        if (b->text() == caption)
            b->click();
}

} // namespace

int main(int argc, char** argv) {
    // The window is drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString(argv[1]).toInt() : 10000;
    if (count < 1 || count > kMostPersons) {
        std::fprintf(stderr, "Kişi sayısı 1 ile %d arasında olmalı.\n", kMostPersons);
        return 2;
    }

    TestDatabase t;
    t.dm().exec("insert into GRUP (KOD, AD, TSAAT) values (1, 'Merkez', 13500)");
    t.dm().exec("insert into BOLUM (KOD, AD) values (1, 'Üretim')");
    addPersons(t.dm(), count);
    t.dm().disconnect();
    std::printf("%d persons\n", count);

    std::printf("-- step by step\n");
    timed("connect", [&] { t.dm().connect(t.path()); });
    engineSteps(t.dm());
    t.dm().disconnect();

    std::printf("-- the window\n");
    Session session(t.dm());
    session.setUser("ADMIN");
    std::unique_ptr<TPersonelF> browser;
    double open = timed("connect", [&] { t.dm().connect(t.path()); });
    open += timed("make the window (at start-up)",
                  [&] { browser = std::make_unique<TPersonelF>(session); });
    open += timed("open: list, counts, first person, draw", [&] {
        browser->relist(browser->currentCard());
        browser->show();
        QApplication::processEvents();
    });
    std::printf("%-40s %8.1f ms (%d rows; goal: under 1000 ms)\n", "open and list", open,
                browser->listedCount());
    timed("re-list by surname", [&] {
        clickOrder(*browser, "Soyad");
        QApplication::processEvents();
    });
    timed("re-list by card", [&] {
        clickOrder(*browser, "Kart No");
        QApplication::processEvents();
    });
    return open < 1000 ? 0 : 1;
}
