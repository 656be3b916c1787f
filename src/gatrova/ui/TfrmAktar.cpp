#include "gatrova/ui/TfrmAktar.h"

#include "gatrova/ui/TfOrganizasyonFilitre.h"
#include "gatrova/ui/TfrmPerSec.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace gatrova;

TfrmAktar::TfrmAktar(TDmod& dm, const QDate& start, const QDate& end, QWidget* parent)
    : QDialog(parent), dm(dm) {
    setWindowTitle("PDKS'ye Veri Aktarımı");
    auto* layout = new QVBoxLayout(this);
    auto* range = new QGroupBox(" Aktarılacak Tarih Aralığı ", this);
    auto* rangeForm = new QFormLayout(range);
    from = ui::DateBox(range, start, "from");
    to = ui::DateBox(range, end, "to");
    rangeForm->addRow("Başlangıç Tarihi", from);
    rangeForm->addRow("Bitiş Tarihi", to);
    layout->addWidget(range);
    auto* dates = new QGroupBox(" İşlem Tarihleri ", this);
    auto* datesForm = new QFormLayout(dates);
    processDate = ui::DateBox(dates, QDate::currentDate(), "processDate");
    givenDate = ui::DateBox(dates, QDate::currentDate(), "givenDate");
    datesForm->addRow("İşlem Tarihi", processDate);
    datesForm->addRow("Veriliş Tarihi", givenDate);
    layout->addWidget(dates);
    auto* cards = new QGroupBox(" Kart Aralığı ", this);
    auto* cardForm = new QFormLayout(cards);
    cardForm->addRow("Kart No Başlangıç", CardPickerRow(dm, cards, "cardFrom", &cardFrom));
    cardForm->addRow("Kart No Bitiş", CardPickerRow(dm, cards, "cardTo", &cardTo));
    layout->addWidget(cards);
    auto* rounding = new QGroupBox(" Yuvarlama ", this);
    auto* roundingForm = new QFormLayout(rounding);
    step = new QLineEdit("0,01", rounding);
    step->setObjectName("step");
    direction = new QComboBox(rounding);
    direction->setObjectName("direction");
    direction->addItems({"+", "-"});
    roundingForm->addRow("Ücret Yuvarlaması", step);
    roundingForm->addRow("Yön", direction);
    layout->addWidget(rounding);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* filterButton = new QPushButton("&Filitre", this);
    auto* transferButton = new QPushButton("&Aktar", this);
    row->addWidget(filterButton);
    row->addWidget(transferButton);
    layout->addLayout(row);
    connect(filterButton, &QPushButton::clicked, this,
            [this] { TfOrganizasyonFilitre::Edit(this->dm, this, filter); });
    connect(transferButton, &QPushButton::clicked, this, [this] { transfer(); });
}

TransferRequest TfrmAktar::request() const {
    TransferRequest r;
    r.from = from->date();
    r.to = to->date();
    r.processDate = processDate->date();
    r.givenDate = givenDate->date();
    r.step = step->text();
    r.direction = direction->currentText();
    r.cards = {cardFrom->text().trimmed(), cardTo->text().trimmed()};
    r.filter = filter;
    return r;
}

void TfrmAktar::transfer() {
    const TransferRequest r = request();
    if (const std::optional<QString> fault = CheckTransfer(r)) {
        ui::ShowError(this, "Hata", *fault);
        return;
    }
    ui::WaitCursor wait;
    if (ui::Guarded(this, [&] { TransferToPayroll(dm, r); }))
        ui::ShowInformation(this, "İşlem Sonucu", "Aktarma işlem başarıyla tamamlanmıştır.");
}
