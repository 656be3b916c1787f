#include "ui/payroll/TDonemDevirF.h"

#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TDonemDevirF::TDonemDevirF(TDmod& dm, QWidget* parent, const QDate& today)
    : QDialog(parent), dm(dm) {
    setWindowTitle("Dönem Devir İşlemi");
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;

    // The source period is the one of the day 30 days ago; without one, the month of that
    // day is offered and the grid stays empty until "Göster".
    const QDate monthAgo = today.addDays(-30);
    const std::optional<payroll::PeriodRange> source = payroll::PeriodContaining(dm, monthAgo);
    auto* sourceBox = new QGroupBox(" Devir Bilgilerinin Alaınacağı Dönem ", this);
    auto* sourceGrid = new QGridLayout(sourceBox);
    sourceStart =
        ui::DateBox(sourceBox, source ? source->start : QDate(monthAgo.year(), monthAgo.month(), 1),
                    "sourceStart");
    sourceEnd = ui::DateBox(
        sourceBox,
        source ? source->end : QDate(monthAgo.year(), monthAgo.month(), monthAgo.daysInMonth()),
        "sourceEnd");
    sourceGrid->addWidget(new QLabel("Dönem Başlangıcı", sourceBox), 0, 0);
    sourceGrid->addWidget(sourceStart, 0, 1);
    sourceGrid->addWidget(new QLabel("Dönem Bitişi", sourceBox), 1, 0);
    sourceGrid->addWidget(sourceEnd, 1, 1);
    auto* showButton = new QPushButton("Göster", sourceBox);
    sourceGrid->addWidget(showButton, 2, 1);
    connect(showButton, &QPushButton::clicked, this, [this] { showSource(); });
    groups->addWidget(sourceBox);

    auto* targetBox = new QGroupBox(" Devredilecek Dönem ", this);
    auto* targetGrid = new QGridLayout(targetBox);
    targetStart = ui::DateBox(targetBox, QDate(today.year(), today.month(), 1), "targetStart");
    targetEnd = ui::DateBox(targetBox, QDate(today.year(), today.month(), today.daysInMonth()),
                            "targetEnd");
    field = new QComboBox(targetBox);
    field->setObjectName("field");
    field->addItems({"Normal Çalışma Kalan", "Fazla Mesai Kalan", "Toplam Kalan"});
    field->setCurrentIndex(1);
    targetGrid->addWidget(new QLabel("Dönem Başlangıcı", targetBox), 0, 0);
    targetGrid->addWidget(targetStart, 0, 1);
    targetGrid->addWidget(new QLabel("Dönem Bitişi", targetBox), 1, 0);
    targetGrid->addWidget(targetEnd, 1, 1);
    targetGrid->addWidget(new QLabel("Aktarılacak Alan", targetBox), 2, 0);
    targetGrid->addWidget(field, 2, 1);
    auto* carryButton = new QPushButton("Devret", targetBox);
    targetGrid->addWidget(carryButton, 3, 1);
    progress = new QProgressBar(targetBox);
    targetGrid->addWidget(progress, 4, 0, 1, 2);
    connect(carryButton, &QPushButton::clicked, this, [this] { carryOver(); });
    groups->addWidget(targetBox);
    layout->addLayout(groups);

    note = new QLabel(this);
    note->setObjectName("note");
    note->setWordWrap(true);
    layout->addWidget(note);
    model = new personnel_ui::RowsModel({{"PKNO", "Kart No"},
                                         {"AD", "Adı"},
                                         {"SOYAD", "Soyadı"},
                                         {"NCMAAS", "N. Çalışma"},
                                         {"NCODENEN", "N.Ç. Ödenen"},
                                         {"NCKALAN", "N.Ç. Kalan"},
                                         {"FMUCRET", "Fazla Mesai"},
                                         {"FMODENEN", "F.M. Ödenen"},
                                         {"FMKALAN", "F.M. Kalan"},
                                         {"NET", "Toplam Kalan"}},
                                        this);
    auto* grid = new QTableView(this);
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    ui::FitColumnsToContent(grid);
    layout->addWidget(grid, 1);
    ui::AddButtonRow(this, layout, {{"Kapa&t", [this] { reject(); }}});
    resize(900, 560);

    if (source)
        ui::Guarded(this, [this] { showSource(); });
    else
        note->setText(QString("%1 tarihini içeren bir dönem bulunamadı. Devir bilgilerinin "
                              "alınacağı dönemin tarihlerini girip \"Göster\" düğmesine basınız.")
                          .arg(monthAgo.toString("dd.MM.yyyy")));
}

int TDonemDevirF::listedCount() const {
    return model->rowCount();
}

void TDonemDevirF::showSource() {
    ui::Guarded(this, [this] {
        model->setRows(payroll::CarryOverRows(dm, {sourceStart->date(), sourceEnd->date()}));
        note->setText(model->rowCount() == 0
                          ? "Seçilen dönemde hesaplanmış ücret satırı bulunamadı."
                          : QString());
    });
}

void TDonemDevirF::carryOver() {
    const int listed = model->rowCount();
    if (listed == 0) {
        ui::ShowWarning(this, "Uyarı",
                        "Devredilecek kayıt yok. Önce devir bilgilerinin alınacağı dönemi "
                        "\"Göster\" ile listeleyiniz.");
        return;
    }
    progress->setValue(0);
    int changed = 0;
    const bool done = ui::Guarded(this, [this, &changed] {
        changed = payroll::CarryOver(
            dm, model->rows(), payroll::CarriedField(field->currentIndex()),
            {targetStart->date(), targetEnd->date()}, [this](int value, int total) {
                progress->setMaximum(qMax(total, 1));
                progress->setValue(value);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    });
    if (done)
        reportCarried(listed, changed);
}

// Only persons with a wage row of exactly the target period take the carried value: the
// message says how many did, and warns when some or all of them had none.
void TDonemDevirF::reportCarried(int listed, int changed) {
    const QString range = targetStart->date().toString("dd.MM.yyyy") + " - " +
                          targetEnd->date().toString("dd.MM.yyyy");
    if (changed == 0) {
        ui::ShowWarning(this, "İşlem Sonucu",
                        QString("Hiçbir kayıt devredilmedi: devredilecek dönemde (%1) ücret satırı "
                                "olan personel bulunamadı. Önce bu dönemin aylık puantajını "
                                "hesaplayınız.")
                            .arg(range));
        return;
    }
    if (changed < listed) {
        ui::ShowWarning(this, "İşlem Sonucu",
                        QString("Dönem devir işlemi tamamlandı: %1 personelin ücret satırına devir "
                                "yazıldı. %2 personelin devredilecek dönemde (%3) ücret satırı "
                                "olmadığından devri yazılamadı.")
                            .arg(changed)
                            .arg(listed - changed)
                            .arg(range));
        return;
    }
    ui::ShowInformation(this, "İşlem Sonucu",
                        QString("Dönem devir işlemi başarıyla tamamlandı... %1 personelin ücret "
                                "satırına devir yazıldı.")
                            .arg(changed));
}
