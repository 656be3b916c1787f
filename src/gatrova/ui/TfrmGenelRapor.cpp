#include "gatrova/ui/TfrmGenelRapor.h"

#include "gatrova/ui/ReportPreview.h"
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

TfrmGenelRapor::TfrmGenelRapor(TDmod& dm, const Home& home, Settings& previewSettings,
                               const QDate& start, const QDate& end, QWidget* parent)
    : QDialog(parent), dm(dm), home(home), previewSettings(previewSettings) {
    setWindowTitle("Genel Rapor Seçenekleri");
    auto* layout = new QVBoxLayout(this);
    auto* range = new QGroupBox(" Tarih Aralığı ", this);
    auto* rangeForm = new QFormLayout(range);
    from = ui::DateBox(range, start, "from");
    to = ui::DateBox(range, end, "to");
    rangeForm->addRow("Başlangıç Tarihi", from);
    rangeForm->addRow("Bitiş Tarihi", to);
    layout->addWidget(range);
    auto* cards = new QGroupBox(" Kart Aralığı ", this);
    auto* cardForm = new QFormLayout(cards);
    cardForm->addRow("Kart No Başlangıç", CardPickerRow(dm, cards, "cardFrom", &cardFrom));
    cardForm->addRow("Kart No Bitiş", CardPickerRow(dm, cards, "cardTo", &cardTo));
    layout->addWidget(cards);
    auto* options = new QFormLayout;
    type = new QComboBox(this);
    type->setObjectName("type");
    type->addItems(ResultTypeNames());
    grouping = new QComboBox(this);
    grouping->setObjectName("grouping");
    grouping->addItems(GroupingNames());
    options->addRow(" Rapor Türü ", type);
    options->addRow(" Gruplama ", grouping);
    layout->addLayout(options);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* filterButton = new QPushButton("&Filitre", this);
    auto* reportButton = new QPushButton("&Rapor", this);
    row->addWidget(filterButton);
    row->addWidget(reportButton);
    layout->addLayout(row);
    connect(filterButton, &QPushButton::clicked, this,
            [this] { TfOrganizasyonFilitre::Edit(this->dm, this, filter); });
    connect(reportButton, &QPushButton::clicked, this, [this] { runReport(); });
}

GeneralReportRequest TfrmGenelRapor::request() const {
    GeneralReportRequest r;
    r.from = from->date();
    r.to = to->date();
    r.type = ResultType(type->currentIndex());
    r.grouping = grouping->currentIndex();
    r.filter = filter;
    r.cards = {cardFrom->text().trimmed(), cardTo->text().trimmed()};
    return r;
}

void TfrmGenelRapor::runReport() {
    const GeneralReportRequest r = request();
    if (!r.cards.valid()) {
        ui::ShowError(this, "Hata", "Kart aralığı sayı olmalıdır.");
        return;
    }
    reports::ReportInput input;
    if (ui::Guarded(this, [&] { input = GeneralReport(dm, r); }))
        gatrova_ui::ShowReport(this, previewSettings, home, GeneralReportTemplate(r),
                               std::move(input));
}
