// Pictures of the windows a user meets most, over a firm's March (persons, pairs, daily and
// monthly timesheets), for looking at layouts by eye: window_shots FOLDER [WIDTHxHEIGHT].
// Built on request, not a test.
#include "../payroll/MarchPayroll.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "payroll/GeneralPayroll.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/attendance/Tgiriscikisf.h"
#include "ui/payroll/PayrollFilterPage.h"
#include "ui/payroll/TGenelBordroAF.h"
#include "ui/personnel/TPerEkDuzF.h"
#include "ui/personnel/TPersonelF.h"
#include "ui/reports/ReportRunner.h"
#include "ui/reports/TRPreviewF.h"
#include "ui/timesheet/TDegeF.h"
#include "ui/timesheet/THesapF.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

using F = TimesheetFixture;

namespace {

QString folder;
QSize size(1280, 1024);

void settle() {
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

void shoot(QWidget& window, const QString& name) {
    window.resize(size);
    window.show();
    settle();
    const QString file = QDir(folder).filePath(name + ".png");
    window.grab().save(file);
    QTextStream(stdout) << file << "\n";
    window.hide();
}

void showPage(QWidget& window, const QString& caption) {
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
}

void setMarch(QWidget& window) {
    for (QDateEdit* d : window.findChildren<QDateEdit*>()) {
        const QString n = d->objectName();
        if (n == "tarihBaslangic" || n == "start")
            d->setDate(F::day(1));
        if (n == "tarihBitis" || n == "end")
            d->setDate(F::day(31));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "window_shots FOLDER [WIDTHxHEIGHT]\n";
        return 2;
    }
    folder = argv[1];
    QDir().mkpath(folder);
    if (argc > 2) {
        const QStringList wh = QString(argv[2]).split('x');
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    }
    F f;
    if (!ComputeMarchPayroll(f, {"00001", "00002", "00003", "00004"}))
        return 1;
    for (const char* table : {"servis", "durum", "gorev", "firma"})
        f.dm().exec(QString("insert into %1 (kod, ad) values (1, 'Merkez Birimi')").arg(table));
    f.dm().exec("update kimlik set maas = 30000, msucret = 187.5");
    Session session(f.dm());
    session.setUser("ADMIN");
    Settings settings(f.home() + "/Data/Settings.ini");

    Tgiriscikisf pairs(session);
    setMarch(pairs);
    pairs.refillLists();
    pairs.relist();
    shoot(pairs, "Tgiriscikisf");
    showPage(pairs, "Filitreleme");
    shoot(pairs, "Tgiriscikisf-Filitreleme");
    Tgceklef bulkAdd(session);
    shoot(bulkAdd, "Tgceklef");

    TPersonelF persons(session);
    persons.relist("00001");
    for (const char* page : {"Personel Bilgileri", "Giriş ve Çıkışları", "Bilgi"}) {
        showPage(persons, page);
        shoot(persons, QString("TPersonelF-") + page);
    }
    TPerEkDuzF form(session, [](const QString&) { return QString(); });
    form.startEdit("00001");
    shoot(form, "TPerEkDuzF");

    TDegeF review(session, settings);
    setMarch(review);
    shoot(review, "TDegeF");
    showPage(review, "Filitreler");
    shoot(review, "TDegeF-Filitreler");
    THesapF timesheets(session);
    shoot(timesheets, "THesapF");
    showPage(timesheets, "Aylık Puantaj");
    shoot(timesheets, "THesapF-Aylik");

    TGenelBordroAF payroll(f.dm(), settings);
    payroll.filterPage()->setPeriod(F::day(1), F::day(31));
    for (const char* page : {"Rapor Seçenekleri", "Kağıt Ayarları"}) {
        showPage(payroll, page);
        shoot(payroll, QString("TGenelBordroAF-") + page);
    }
    // The preview the general payroll opens, as it opens.
    reports_ui::SetReportHandler([](TRPreviewF& p, reports_ui::Output) {
        shoot(p, "TRPreviewF-GenelBordro");
        return true;
    });
    payroll.preview();
    return 0;
}
