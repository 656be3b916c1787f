#include "GatrovaFixture.h"

#include "common/ImportRunLock.h"
#include "core/Settings.h"
#include "gatrova/engine/GroupSettings.h"
#include "gatrova/engine/Periods.h"
#include "gatrova/ui/TfrmAktar.h"
#include "gatrova/ui/TfrmGCIslem.h"
#include "gatrova/ui/TfrmMain.h"
#include "gatrova/ui/TfrmMola.h"
#include "gatrova/ui/TfrmTermAktar.h"
#include "gatrova/ui/TfrmTermAyar.h"
#include "terminals/ImportCheckpoint.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace gatrova;

namespace {

const QDate kMarch1(2024, 3, 1);

// Answers every box with Yes and keeps its title and text.
struct Boxes {
    QStringList seen;
    Boxes() {
        ui::SetMessageHandler([this](QWidget*, const ui::MessageRequest& r) {
            seen << r.title + ": " + r.text;
            return QMessageBox::Yes;
        });
    }
    ~Boxes() { ui::SetMessageHandler({}); }
};

QPushButton* button(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QString cell(QTableWidget* grid, int row, int col) {
    return grid->item(row, col) ? grid->item(row, col)->text() : QString();
}

} // namespace

TEST(GatrovaWindowsTest, LayoutWindowNewKeepsTheTerminalCode) {
    GatrovaFixture f;
    f.addLayout();
    Boxes boxes;
    TfrmTermAyar w(f.dm());
    auto* fields = w.findChild<QTableWidget*>("fields");
    fields->item(TerminalCode, 0)->setText("30");
    w.newOrCancel();
    EXPECT_EQ(button(w, "İ&ptal") != nullptr, true);
    EXPECT_TRUE(button(w, "K&aydet")->isEnabled());
    EXPECT_FALSE(button(w, "&Değistir")->isEnabled());
    EXPECT_EQ(cell(fields, Card, 0), "1");
    EXPECT_EQ(cell(fields, Second, 1), "1");
    EXPECT_EQ(cell(fields, TerminalCode, 0), "30");
    w.save();
    EXPECT_EQ(boxes.seen, QStringList{"Eksik Alan Bilgisi: Terminal adı alanını boş "
                                      "bırakamazsınız. Lütfen terminal adını giriniz."});
    w.findChild<QLineEdit*>("name")->setText("Kapı 'B'");
    w.save();
    EXPECT_EQ(TerminalLayouts(f.dm()).list().size(), 2u);
    EXPECT_TRUE(button(w, "Y&eni")->isEnabled());
    EXPECT_FALSE(button(w, "K&aydet")->isEnabled());
}

TEST(GatrovaWindowsTest, BreakWindowChecksTimes) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    Boxes boxes;
    TfrmMola w(f.dm());
    EXPECT_FALSE(button(w, "&Sil")->isEnabled());
    w.newOrCancel();
    w.findChild<QLineEdit*>("name")->setText("Gece");
    w.findChild<QLineEdit*>("start")->setText("23:00");
    w.findChild<QLineEdit*>("end")->setText("01:00");
    w.save();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(boxes.seen[0].startsWith("Uyarı: Başlangıç saati bitiş saatinden büyük olamaz."));
    w.findChild<QLineEdit*>("end")->setText("23:30");
    w.save();
    auto* breaks = w.findChild<QTableWidget*>("breaks");
    ASSERT_EQ(breaks->rowCount(), 1);
    EXPECT_EQ(cell(breaks, 0, 1), "23:00");
    EXPECT_TRUE(button(w, "&Sil")->isEnabled());
    w.removeAll();
    EXPECT_EQ(breaks->rowCount(), 0);
}

TEST(GatrovaWindowsTest, PeriodDialogRefusesTwoDays) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addPerson("00001", 1, 1);
    Boxes boxes;
    const db::Rows person = f.dm().select("select * from kimlik");
    TfrmGCIslem w(f.dm(), {0, "00001", 1, kMarch1, "__:__", kMarch1, "__:__"}, person);
    w.entryTime->setText("22:00");
    w.exitTime->setText("02:00");
    w.exitDay->setDate(kMarch1.addDays(2));
    w.save();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(boxes.seen[0].startsWith("Uyarı: Çıkış tarihi giriş tarihinden en fazla 1"));
    EXPECT_EQ(w.result(), 0);
    w.exitDay->setDate(kMarch1.addDays(1));
    w.save();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.periods("00001"), QStringList{"01.03 22:00-02.03 02:00 240 01.03"});
}

TEST(GatrovaWindowsTest, MainWindowComputesAndShowsTotals) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addPerson("00001", 1, 1, {}, {}, 30.0);
    f.addPerson("00002", 2, 1, {}, {}, 30.0);
    SaveManualPeriod(f.dm(), {0, "00001", 1, kMarch1, "08:00", kMarch1, "09:10"});
    Settings preview(QDir(f.folder()).filePath("Data/Settings.ini"));
    const Home home(f.folder());
    Boxes boxes;
    TfrmMain w(f.dm(), home, preview);
    EXPECT_EQ(w.windowTitle(), "Gatrova Giriş Çıkış Kontrol Programı (Versiyon: 1.0.7)");
    EXPECT_EQ(w.persons->rowCount(), 2);
    w.order->setCurrentIndex(2);
    w.from->setDate(kMarch1);
    w.to->setDate(kMarch1.addDays(30));
    w.persons->setCurrentCell(0, 0);
    EXPECT_EQ(w.currentCard(), "00001");
    EXPECT_EQ(w.periods->rowCount(), 1);
    w.computeAll();
    EXPECT_EQ(w.results->rowCount(), 1);
    EXPECT_EQ(cell(w.results, 0, 2), "01:10");
    EXPECT_EQ(cell(w.results, 0, 3), "35,00");
    EXPECT_EQ(w.wageTotal->text(), "35,00");
    // On a 1366×768 screen: numbers to the right, dates on one line, every column of the
    // persons in sight, each total under its caption.
    w.resize(1366, 740);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.results->item(0, 3)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(w.results->item(0, 1)->textAlignment() & Qt::AlignRight);
    EXPECT_FALSE(w.results->item(0, 0)->textAlignment() & Qt::AlignRight);
    for (QTableWidget* grid : {w.periods, w.results}) {
        EXPECT_FALSE(grid->wordWrap());
        EXPECT_GE(grid->columnWidth(0),
                  grid->fontMetrics().horizontalAdvance(grid->item(0, 0)->text()))
            << grid->objectName().toStdString();
    }
    const int lastColumnEnd = w.persons->columnViewportPosition(2) + w.persons->columnWidth(2);
    EXPECT_LE(lastColumnEnd, w.persons->viewport()->width());
    EXPECT_GE(w.persons->columnWidth(2), w.persons->fontMetrics().horizontalAdvance("Soyad"));
    QStringList captions;
    for (const QLabel* l : w.findChildren<QLabel*>())
        captions << l->text();
    for (const char* caption : {"Toplam Kullanılan Süre:", "Toplam Aşan Süre:", "Toplam Ücret:"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_FALSE(w.computeButton->isHidden());
    EXPECT_TRUE(w.gauge->isHidden());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join("\n").toStdString();

    w.removePeriods();
    EXPECT_EQ(w.periods->rowCount(), 0);
    EXPECT_EQ(f.dm().scalar("select count(*) from extgc").toInt(), 0);
}

TEST(GatrovaWindowsTest, TransferWindowChecksTheDate) {
    GatrovaFixture f;
    Boxes boxes;
    TfrmAktar w(f.dm(), kMarch1, kMarch1.addDays(30));
    w.processDate->setDate(kMarch1.addDays(31));
    w.transfer();
    EXPECT_EQ(boxes.seen, QStringList{"Hata: İşlem tarihi aktarılacak tarih aralığında "
                                      "içerisinde olmalıdır"});
    w.processDate->setDate(kMarch1);
    w.transfer();
    EXPECT_EQ(boxes.seen.last(), "İşlem Sonucu: Aktarma işlem başarıyla tamamlanmıştır.");
}

// The import names every rejected line with its reason; a second import of the file while one
// runs is refused.
TEST(GatrovaWindowsTest, ImportWindowListsTheRejectedLines) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addPerson("00001", 1, 1);
    const TerminalLayout layout = f.addLayout(5);
    const QString unknown = Line("00077", "01.03.2024", "08:00");
    const QString badDate = Line("00001", "31.02.2024", "08:00");
    f.writeFile({Line("00001", "01.03.2024", "08:00"), unknown, badDate});
    const Home home(f.folder());
    Boxes boxes;
    TfrmTermAktar w(f.dm(), home);
    {
        ImportRunLock running;
        ASSERT_TRUE(running.take(
            terminals::ImportLockFile(f.folder(), terminals::CheckpointKey(layout.transferFile))));
        w.runImport();
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_TRUE(boxes.seen[0].startsWith("Uyarı: Aktarım sürüyor"))
            << boxes.seen[0].toStdString();
        EXPECT_EQ(f.dm().scalar("select count(*) from extgc").toInt(), 0);
    }
    w.runImport();
    EXPECT_EQ(boxes.seen.size(), 1) << boxes.seen.join("\n").toStdString();
    EXPECT_EQ(w.counters().rejected, 2);
    auto* rejected = w.findChild<QTableWidget*>("rejectedGrid");
    ASSERT_EQ(rejected->rowCount(), 2);
    QStringList rows;
    for (int r = 0; r < rejected->rowCount(); ++r)
        rows << QStringList{cell(rejected, r, 0), cell(rejected, r, 1), cell(rejected, r, 2),
                            cell(rejected, r, 3)}
                    .join(" | ");
    EXPECT_EQ(rows, QStringList({"1 | " + badDate + " | 31.02.2024 | Geçersiz Tarih",
                                 "2 | " + unknown + " | 00077 | Tanımsız Kart"}));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
