// The windows a user meets most, with a firm's March (persons, pairs, daily and monthly
// timesheets): the code lists in each window's order, and layouts at 1280x1024 and at the
// smallest size each window allows, where no text is cut and no grid column elided.
#include "../payroll/MarchPayroll.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "ui/Controls.h"
#include "ui/MessageRecorder.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/attendance/Tgiriscikisf.h"
#include "ui/payroll/PayrollFilterPage.h"
#include "ui/payroll/TGenelBordroAF.h"
#include "ui/personnel/PersonnelWidgets.h"
#include "ui/personnel/TPersonelF.h"
#include "ui/timesheet/TDegeF.h"
#include "ui/timesheet/THesapF.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using personnel::CodeList;
using F = TimesheetFixture;

namespace {

class WindowLayout : public ::testing::Test {
protected:
    F f;
    Session session{f.dm()};
    Settings settings{f.home() + "/Data/Settings.ini"};

    void SetUp() override {
        ASSERT_TRUE(ComputeMarchPayroll(f, {"00001", "00002", "00003", "00004"}));
        for (const char* table : {"servis", "durum", "gorev", "firma"})
            f.dm().exec(QString("insert into %1 (kod, ad) values (1, 'Merkez Birimi')").arg(table));
        session.setUser("ADMIN");
    }
};

void setMarch(QWidget& window, const char* start, const char* end) {
    child<QDateEdit>(window, start)->setDate(F::day(1));
    child<QDateEdit>(window, end)->setDate(F::day(31));
}

// The code lists of each group of inputs, top to bottom: caption and list.
using Shown = QList<QPair<QString, CodeList>>;
QList<Shown> shownCodeLists(QWidget& window) {
    std::map<QWidget*, std::map<int, QPair<QString, CodeList>>> groups;
    for (personnel_ui::CodeListBox* box : window.findChildren<personnel_ui::CodeListBox*>()) {
        auto* grid = qobject_cast<QGridLayout*>(box->parentWidget()->layout());
        if (!grid)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, column - 1)->widget());
        groups[box->parentWidget()][row] = {label->text(), box->codeList()};
    }
    QList<Shown> out;
    for (const auto& [parent, rows] : groups) {
        Shown s;
        for (const auto& [row, shown] : rows)
            s << shown;
        out << s;
    }
    return out;
}

// Everything that shows text is at least as large as it needs, and every grid column is as
// wide as its caption and contents.
void expectNothingCut(QWidget& window, const QString& where) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(w);
        if (qobject_cast<QLabel*>(w) || (button && !button->text().isEmpty()) ||
            qobject_cast<QComboBox*>(w)) {
            const QSize need = w->minimumSizeHint();
            EXPECT_GE(w->width(), need.width())
                << where.toStdString() << " " << w->metaObject()->className() << " "
                << w->objectName().toStdString();
            EXPECT_GE(w->height(), need.height()) << where.toStdString();
        }
    }
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        if (!grid->isVisible() || !grid->model())
            continue;
        QHeaderView* header = grid->horizontalHeader();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (header->sectionResizeMode(c) != QHeaderView::Interactive ||
                (header->stretchLastSection() && c == grid->model()->columnCount() - 1))
                continue;
            const int need = qMax(static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c),
                                  header->sectionSizeHint(c));
            EXPECT_GE(grid->columnWidth(c), need)
                << where.toStdString() << " column "
                << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    }
}

void showAt(QWidget& window, const QSize& size) {
    window.resize(size);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
}

void expectLaidOutAtBothSizes(QWidget& window, const QString& name) {
    showAt(window, QSize(1280, 1024));
    expectNothingCut(window, name + " 1280x1024");
    const QSize smallest = window.minimumSizeHint();
    EXPECT_LE(smallest.width(), 1280) << name.toStdString();
    EXPECT_LE(smallest.height(), 1024) << name.toStdString();
    showAt(window, smallest);
    expectNothingCut(window, name + " smallest");
    window.hide();
}

void showPage(QWidget& window, const QString& caption) {
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
}

// Titles of progress windows as they change, each with the label shown at that moment; and
// the files the desktop was asked to open.
class ExportWatcher : public QObject {
    Q_OBJECT
public:
    ExportWatcher() {
        qApp->installEventFilter(this);
        QDesktopServices::setUrlHandler("file", this, "open");
    }
    ~ExportWatcher() override { QDesktopServices::unsetUrlHandler("file"); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* progress = qobject_cast<QProgressDialog*>(watched);
            progress && event->type() == QEvent::WindowTitleChange)
            steps << progress->windowTitle() + " | " + progress->labelText();
        return false;
    }

    QStringList steps;
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

} // namespace

// Columns follow their contents as rows come and go, except one the user has dragged.
TEST(ColumnFit, ColumnsFollowTheirContentsButKeepWhatTheUserDragged) {
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Kart No", "İşe Giriş Tarihi", "Ad"});
    QTableView grid;
    grid.setModel(&model);
    ui::FitColumnsToContent(&grid);
    grid.resize(700, 300);
    grid.show();
    QApplication::processEvents();
    const auto fits = [&](int c) {
        return grid.columnWidth(c) >=
               qMax(static_cast<QAbstractItemView&>(grid).sizeHintForColumn(c),
                    grid.horizontalHeader()->sectionSizeHint(c));
    };
    const auto addRow = [&](const QString& date, const QString& name) {
        model.appendRow(
            {new QStandardItem("00001"), new QStandardItem(date), new QStandardItem(name)});
    };
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(fits(c)) << "captions " << c;
    addRow("06 Ocak 2020 Pazartesi", "Ali");
    addRow("07 Ocak 2020 Salı", "Abdurrahman Gazi Ertuğrul");
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(fits(c)) << "rows " << c;

    // Dragging the first column's right edge to 40 pixels.
    QHeaderView* header = grid.horizontalHeader();
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    const auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, y), header->viewport()->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &e);
    };
    mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    mouse(QEvent::MouseMove, 40, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 40, Qt::NoButton);
    const int dragged = grid.columnWidth(0);
    ASSERT_LT(dragged, qMax(static_cast<QAbstractItemView&>(grid).sizeHintForColumn(0),
                            header->sectionSizeHint(0)));
    model.setItem(0, 0, new QStandardItem("1234567890"));
    addRow("08 Ocak 2020 Çarşamba", "Zeynep Nur Çağlayan Özdemir Yıldırım");
    QApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(0), dragged);
    for (int c = 1; c < 3; ++c)
        EXPECT_TRUE(fits(c)) << "more rows " << c;
}

TEST_F(WindowLayout, CodeListsStandInTheOrderOfEachWindow) {
    const Shown common = {{"Grup", CodeList::Group},     {"Bölüm", CodeList::Department},
                          {"Servis", CodeList::Service}, {"Durum", CodeList::Status},
                          {"Görev", CodeList::Duty},     {"Firma", CodeList::Company}};
    const Shown review = {{"Grubu", CodeList::Group},   {"Bölümü", CodeList::Department},
                          {"Firma", CodeList::Company}, {"Servis", CodeList::Service},
                          {"Görev", CodeList::Duty},    {"Durum", CodeList::Status}};
    THesapF timesheets(session);
    EXPECT_EQ(shownCodeLists(timesheets), QList<Shown>({common, common}));
    Tgceklef bulkAdd(session);
    EXPECT_EQ(shownCodeLists(bulkAdd), QList<Shown>({common}));
    TDegeF reviewWindow(session, settings);
    EXPECT_EQ(shownCodeLists(reviewWindow), QList<Shown>({review}));
}

TEST_F(WindowLayout, EntryExitBrowserAndBulkAdd) {
    Tgiriscikisf browser(session);
    setMarch(browser, "tarihBaslangic", "tarihBitis");
    browser.refillLists();
    browser.relist();
    ASSERT_EQ(browser.listedCount(), 15);
    expectLaidOutAtBothSizes(browser, "Tgiriscikisf");
    showPage(browser, "Filitreleme");
    expectLaidOutAtBothSizes(browser, "Tgiriscikisf Filitreleme");

    Tgceklef bulkAdd(session);
    expectLaidOutAtBothSizes(bulkAdd, "Tgceklef");
}

TEST_F(WindowLayout, PersonnelBrowserPages) {
    TPersonelF browser(session);
    browser.relist("00001");
    for (const char* page : {"Personel Bilgileri", "Giriş ve Çıkışları", "İzinler", "Bilgi"}) {
        showPage(browser, page);
        expectLaidOutAtBothSizes(browser, QString("TPersonelF ") + page);
    }
}

TEST_F(WindowLayout, TimesheetWindows) {
    TDegeF review(session, settings);
    setMarch(review, "start", "end");
    ASSERT_GT(review.listedCount(), 0);
    expectLaidOutAtBothSizes(review, "TDegeF");

    THesapF timesheets(session);
    showPage(timesheets, "Aylık Puantaj");
    expectLaidOutAtBothSizes(timesheets, "THesapF");
    // The card range sits right under the dates, without empty bands between the rows.
    showAt(timesheets, QSize(1280, 1024));
    const QLabel* from = nullptr;
    const QLabel* to = nullptr;
    for (const QLabel* l : timesheets.findChildren<QLabel*>())
        if (l->isVisible() && l->text() == "Kart No Başlangıç")
            from = l;
        else if (l->isVisible() && l->text() == "Kart No Bitiş")
            to = l;
    ASSERT_TRUE(from && to);
    EXPECT_LT(to->y() - from->y(), 3 * from->height());
}

TEST_F(WindowLayout, GeneralPayrollChoices) {
    TGenelBordroAF window(f.dm(), settings);
    for (const char* page : {"Filitreler", "Rapor Seçenekleri", "Kağıt Ayarları"}) {
        showPage(window, page);
        expectLaidOutAtBothSizes(window, QString("TGenelBordroAF ") + page);
    }
    // The whole field grid is in view across, every check-list row as tall as its text.
    showPage(window, "Rapor Seçenekleri");
    showAt(window, QSize(1280, 1024));
    EXPECT_EQ(window.fieldGrid()->horizontalScrollBar()->maximum(), 0);
    for (QListWidget* list : window.findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i)
            EXPECT_GE(list->visualItemRect(list->item(i)).height(),
                      list->fontMetrics().boundingRect(list->item(i)->text()).height())
                << list->item(i)->text().toStdString();
}

// At the size the window opens with, the field grid shows its day, hour and wage columns whole
// beside the three lists.
TEST_F(WindowLayout, GeneralPayrollFieldGridIsWholeAtTheOpeningSize) {
    TGenelBordroAF window(f.dm(), settings);
    showPage(window, "Rapor Seçenekleri");
    window.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QTableWidget* grid = window.fieldGrid();
    ASSERT_EQ(grid->columnCount(), 4);
    int columns = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        columns += grid->columnWidth(c);
    EXPECT_GE(grid->viewport()->width(), columns);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

// "Aktar": the save dialog's title, then the steps of the export with the count of records.
TEST_F(WindowLayout, GeneralPayrollExportNamesItsStepsAndCountsTheRecords) {
    TGenelBordroAF window(f.dm(), settings);
    window.filterPage()->setPeriod(F::day(1), F::day(31));
    QString dialogTitle;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialogTitle = d->windowTitle();
            d->reject();
        }
    });
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == "A&ktar")
            b->click();
    EXPECT_EQ(dialogTitle, "Aktar");

    QTemporaryDir dir;
    const QString file = dir.filePath("GenelBordro.xlsx");
    ExportWatcher watcher;
    MessageRecorder messages;
    window.exportTo(file);
    EXPECT_EQ(watcher.steps,
              QStringList({"Rapor Başlıkları Hazırlanıyor... | Aktarılan Toplam Kayıt :0/4",
                           "Bilgiler Excel'e Aktarılıyor... | Aktarılan Toplam Kayıt :0/4",
                           "Gösterilmek İçin Hazırlanıyor... | Aktarılan Toplam Kayıt :4/4"}));
    EXPECT_EQ(watcher.opened, QStringList({file}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The paper page offers both turns; the one chosen is saved and comes back.
TEST_F(WindowLayout, GeneralPayrollPaperTurnsEitherWay) {
    const auto turns = [](QWidget& window) {
        QMap<QString, QRadioButton*> t;
        for (QRadioButton* b : window.findChildren<QRadioButton*>())
            t[b->text()] = b;
        return t;
    };
    {
        TGenelBordroAF window(f.dm(), settings);
        auto t = turns(window);
        ASSERT_TRUE(t.contains("Kağıdı Dikey Çavir") && t.contains("Kağıdı Yatay Çevir"));
        EXPECT_TRUE(t["Kağıdı Yatay Çevir"]->isChecked());
        t["Kağıdı Dikey Çavir"]->click();
        EXPECT_FALSE(t["Kağıdı Yatay Çevir"]->isChecked());
        window.saveSettings();
    }
    TGenelBordroAF reopened(f.dm(), settings);
    EXPECT_TRUE(turns(reopened)["Kağıdı Dikey Çavir"]->isChecked());
    EXPECT_FALSE(reopened.reportSpec().options.landscape);
}

#include "WindowLayoutTest.moc"
