#include "core/Session.h"
#include "support/TestDatabase.h"
#include "ui/MessageRecorder.h"
#include "ui/ReportRecorder.h"
#include "ui/attendance/AttendanceWindows.h"
#include "ui/attendance/Tgcduzeltf.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/attendance/Tgiriscikisf.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace attendance;

namespace {

// Person 00001 with two pairs of today, one of them without an exit.
class EntryExitWindowsTest : public ::testing::Test {
protected:
    EntryExitWindowsTest() : session(db.dm()) {
        session.setUser("ADMIN");
        dm().exec("insert into KIMLIK (PS, PKNO, AD, SOYAD) values (1, '00001', 'Ali', 'Kaya')");
        const QDate today = QDate::currentDate();
        dm().exec("insert into GIRCIK (SIRA, PKNO, GTARIH, GSAAT, GDAKIKA, CTARIH, CSAAT, CDAKIKA) "
                  "values (1, '00001', ?, '08:00', 480, ?, '17:00', 1020)",
                  {today, today});
        dm().exec("insert into GIRCIK (SIRA, PKNO, GTARIH, GSAAT, GDAKIKA) "
                  "values (2, '00001', ?, '20:00', 1200)",
                  {today});
    }
    TDmod& dm() { return db.dm(); }
    int pairs() { return CountAllEntryExits(dm()); }

    TestDatabase db;
    Session session;
    MessageRecorder messages;
};

TEST_F(EntryExitWindowsTest, ListsWithStatusAndEnablesCommandsByRowsAndUser) {
    Tgiriscikisf w(session);
    auto* deleteAll = w.findChild<QAction*>("tumunuSilAction");
    auto* change = w.findChild<QAction*>("degistirAction");
    EXPECT_FALSE(change->isEnabled()); // nothing listed before the first showing
    EXPECT_FALSE(w.findChild<QAction*>("raporAction")->isEnabled());
    w.refillLists();
    w.relist();
    EXPECT_EQ(w.listedCount(), 2);
    EXPECT_EQ(w.statusText(0), " Listelenen Kayıt Sayısı : 2");
    EXPECT_EQ(w.statusText(1), " Toplam Kayıt Sayısı : 2");
    EXPECT_TRUE(change->isEnabled());
    EXPECT_TRUE(deleteAll->isEnabled());

    session.setUser("ALI");
    Tgiriscikisf other(session);
    other.refillLists();
    other.relist();
    EXPECT_FALSE(other.findChild<QAction*>("tumunuSilAction")->isEnabled());
    other.deleteAll();
    other.deleteCurrent(); // no GIRCIK right
    EXPECT_EQ(messages.titles(), QStringList({kRightRefusedTitle}));
    EXPECT_EQ(pairs(), 2);
}

TEST_F(EntryExitWindowsTest, ReportPreviewsTheListedPairsWithTheTemplateOfTheOrder) {
    const QString templates[] = {"GirisCikisTarih.frf", "GirisCikisPKNO.frf",
                                 "GirisCikisADSOYAD.frf", "GirisCikisBOLUM.frf"};
    QDir(db.folder()).mkpath("Report");
    for (const QString& name : templates)
        QFile::copy(SourcePath("Report/" + name), db.folder() + "/Report/" + name);
    Tgiriscikisf w(session);
    w.setReportOpener(PreviewEntryExitList);
    w.relist();
    ReportRecorder reports;
    for (int order = 0; order < 4; ++order) {
        child<QComboBox>(w, "siralama")->setCurrentIndex(order);
        w.findChild<QAction*>("raporAction")->trigger();
        ASSERT_EQ(reports.reports.size(), order + 1);
        const ReportRecorder::Report& r = reports.reports.last();
        EXPECT_EQ(r.templateName, templates[order]);
        EXPECT_EQ(r.output, reports_ui::Output::Preview);
        const QString text = r.pages.join('\n');
        for (const char* shown : {"00001", "08:00", "17:00", "20:00"})
            EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    }

    session.setUser("ALI"); // no RAPOR right
    w.findChild<QAction*>("raporAction")->trigger();
    EXPECT_EQ(reports.reports.size(), 4);
    EXPECT_EQ(messages.titles(), QStringList({kRightRefusedTitle}));
}

TEST_F(EntryExitWindowsTest, BeforeAndAfterExcludeEachOtherAndFilterTheList) {
    Tgiriscikisf w(session);
    auto* before = child<QCheckBox>(w, "girisOnce");
    auto* after = child<QCheckBox>(w, "girisSonra");
    child<QLineEdit>(w, "girisSaati")->setText("12:00");
    before->click();
    EXPECT_FALSE(after->isChecked());
    EXPECT_EQ(w.listedCount(), 1);
    EXPECT_EQ(w.filter().entry.minutes, 720);
    after->click();
    EXPECT_FALSE(before->isChecked());
    EXPECT_FALSE(w.filter().entry.before);
    EXPECT_EQ(w.filter().exit.minutes, -1); // an empty box adds no condition
}

TEST_F(EntryExitWindowsTest, DeletesOneAfterYesAndTheListedAfterYes) {
    Tgiriscikisf w(session);
    w.relist();
    w.deleteCurrent(); // answered No
    EXPECT_EQ(pairs(), 2);
    messages.answers << QMessageBox::Yes;
    w.deleteCurrent();
    EXPECT_EQ(pairs(), 1);
    messages.answers << QMessageBox::Yes;
    w.deleteListed();
    EXPECT_EQ(pairs(), 0);
    EXPECT_EQ(w.statusText(0), " Listelenen Kayıt Sayısı : 0");
    EXPECT_FALSE(w.findChild<QAction*>("silAction")->isEnabled());
}

TEST_F(EntryExitWindowsTest, BulkAddChecksThenAddsWithTheDrawnTolerance) {
    Tgceklef d(session);
    d.addClick();
    EXPECT_EQ(messages.titles(), QStringList({"Saat Hatası"}));
    child<QLineEdit>(d, "cikisSaati")->setText("21:00");
    child<QLineEdit>(d, "cikisTolerans")->setText("5");
    d.addClick();
    EXPECT_EQ(messages.titles().last(), "Eksik Bilgi");
    d.choose("00001", "Ali Kaya");
    d.choose("00001", "Ali Kaya");
    EXPECT_EQ(d.chosenCards(), QStringList({"00001"}));
    d.setRandomSource([](int bound) { return bound - 1; });
    d.addClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const db::Rows r = dm().select("select CSAAT, CTUR from GIRCIK where SIRA = 2");
    EXPECT_EQ(r.value(0, "CSAAT").toString(), "21:04"); // closes the open entry of today
    EXPECT_EQ(r.value(0, "CTUR").toString(), "E");
}

TEST_F(EntryExitWindowsTest, CorrectionClearsTheExitAndRefusesBothTimesEmpty) {
    const db::Rows rows = dm().select("select * from GIRCIK where SIRA = 1");
    Tgcduzeltf d(session, rows, 0);
    child<QLineEdit>(d, "cikisSaati")->clear();
    child<QLineEdit>(d, "girisSaati")->clear();
    d.saveClick();
    EXPECT_EQ(messages.titles(), QStringList({"Saat Hatası"}));
    child<QLineEdit>(d, "girisSaati")->setText("08:00");
    d.saveClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(dm().select("select CTARIH from GIRCIK where SIRA = 1").value(0, 0).isNull());
}

// After "Değiştir" and "Kaydet" the corrected pair is current again, wherever the order moved
// it; the card range starts empty and reads as 0.
TEST_F(EntryExitWindowsTest, TheCorrectedPairStaysCurrentAndTheCardRangeStartsEmpty) {
    const QDate today = QDate::currentDate();
    dm().exec("insert into GIRCIK (SIRA, PKNO, GTARIH, GSAAT, GDAKIKA, CTARIH, CSAAT, CDAKIKA) "
              "values (3, '00001', ?, '06:00', 360, ?, '15:00', 900)",
              {today, today});
    Tgiriscikisf w(session);
    for (const char* box : {"kartBaslangic", "kartBitis"})
        EXPECT_EQ(child<QLineEdit>(w, box)->text(), "") << box;
    w.refillLists();
    w.relist();
    EXPECT_EQ(w.filter().cardFrom, 0);
    EXPECT_EQ(w.filter().cardTo, 0);
    auto* grid = child<QTableView>(w, "girisCikisListesi");
    const auto* rows = dynamic_cast<const personnel_ui::RowsModel*>(grid->model());
    const auto rowOf = [&](int sira) {
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->value(r, "SIRA").toInt() == sira)
                return r;
        return -1;
    };
    const int before = rowOf(3);
    grid->selectRow(before);
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<Tgcduzeltf*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        child<QLineEdit>(*d, "girisSaati")->setText("09:00");
        d->saveClick();
    });
    w.correctCurrent();
    ASSERT_NE(rowOf(3), before); // the new time moved the pair
    EXPECT_EQ(grid->currentIndex().row(), rowOf(3));
    EXPECT_EQ(rows->value(grid->currentIndex().row(), "GSAAT").toString(), "09:00");
}

} // namespace
