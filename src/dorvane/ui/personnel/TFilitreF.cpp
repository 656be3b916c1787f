#include "ui/personnel/TFilitreF.h"

#include "ui/Messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using personnel::EmploymentState;

TFilitreF::TFilitreF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setWindowTitle("Personel Filitreleme");
    auto* grid = new QGridLayout(this);
    // Captions in the list order group, department, status, service, duty, company.
    lists.create(dm, this, grid, 0, {"Grubu", "Bölümü", "Durum", "Servisi", "Görevi", "Firma"},
                 false); // filled when the window is shown: it exists before the login

    cardFrom = personnel_ui::MakeCardRangeInput(this);
    cardTo = personnel_ui::MakeCardRangeInput(this);
    grid->addWidget(new QLabel("Kart No Başlangıç", this), 6, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, cardFrom, this), 6, 1);
    grid->addWidget(new QLabel("Kart No Bitiş", this), 7, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, cardTo, this), 7, 1);

    auto* stateBox = new QGroupBox(" Çalışma Durumu ", this);
    auto* stateRow = new QHBoxLayout(stateBox);
    state = new QButtonGroup(this);
    const std::pair<const char*, EmploymentState> states[] = {
        {"Aktif Çalışanlar", EmploymentState::Active},
        {"İşten Ayrılanlar", EmploymentState::Left},
        {"Tümü", EmploymentState::All}};
    for (const auto& [caption, value] : states) {
        auto* b = new QRadioButton(caption, stateBox);
        state->addButton(b, int(value));
        stateRow->addWidget(b);
    }
    grid->addWidget(stateBox, 8, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton("Temi&zle", this);
    auto* ok = new QPushButton("T&amam", this);
    auto* cancel = new QPushButton("İp&tal", this);
    for (QPushButton* b : {clear, ok, cancel})
        buttons->addWidget(b);
    grid->addLayout(buttons, 9, 0, 1, 2);

    connect(clear, &QPushButton::clicked, this, [this] { clearInputs(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        ui::Guarded(this, [this] {
            current = readInputs();
            currentNames = lists.names();
            accept();
        });
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    clearInputs();
}

void TFilitreF::clearInputs() {
    lists.clear();
    cardFrom->clear();
    cardTo->clear();
    state->button(int(EmploymentState::All))->setChecked(true);
}

personnel::PersonFilter TFilitreF::readInputs() {
    return {personnel::ResolveCodeNames(dm, lists.names()), EmploymentState(state->checkedId()),
            cardFrom->text(), cardTo->text()};
}

void TFilitreF::showFilter(const personnel::PersonFilter& filter,
                           const std::array<QString, 6>& names) {
    for (int i = 0; i < 6; ++i) {
        lists.boxes[i]->reload();
        lists.boxes[i]->setName(names[i]);
    }
    cardFrom->setText(filter.cardFrom);
    cardTo->setText(filter.cardTo);
    state->button(int(filter.state))->setChecked(true);
}

bool TFilitreF::edit() {
    showFilter(current, currentNames);
    return exec() == QDialog::Accepted;
}
