#include "gatrova/ui/TfrmParametre.h"

#include "gatrova/engine/Clock.h"
#include "gatrova/ui/Widgets.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace gatrova;

TfrmParametre::TfrmParametre(TDmod& dm, QWidget* parent) : QDialog(parent), store(dm) {
    setWindowTitle("Hesaplama Parametreleri");
    resize(640, 400);
    auto* layout = new QHBoxLayout(this);
    list = gatrova_ui::Grid(this, {"Grup Adı"}, "list");
    layout->addWidget(list, 1);
    auto* form = new QFormLayout;
    limitType = new QComboBox(this);
    limitType->setObjectName("limitType");
    limitType->addItems(LimitTypeNames());
    kind = new QComboBox(this);
    kind->setObjectName("kind");
    wageChoice = new QComboBox(this);
    wageChoice->setObjectName("wageChoice");
    wageChoice->addItems(WageChoiceNames());
    allowance = gatrova_ui::ClockEdit(this, "allowance");
    fixedWage = new QDoubleSpinBox(this);
    fixedWage->setObjectName("fixedWage");
    fixedWage->setRange(0, 1e9);
    fixedWage->setDecimals(2);
    form->addRow("Sınırlama Tipi", limitType);
    form->addRow("Kesinitinin Gösterileceğin Alan", kind);
    form->addRow("Ücret Çarpanı", wageChoice);
    form->addRow("Süre", allowance);
    form->addRow("Sabit Ücret", fixedWage);
    auto* save = new QPushButton("K&aydet", this);
    form->addRow(save);
    layout->addLayout(form, 1);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(list, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    connect(wageChoice, &QComboBox::currentIndexChanged, this,
            [this](int i) { fixedWage->setEnabled(i == FixedWage); });
    reload();
}

void TfrmParametre::reload() {
    ui::Guarded(this, [this] {
        kinds = store.deductionKinds();
        groups = store.groups();
    });
    kind->clear();
    for (int r = 0; r < kinds.size(); ++r)
        kind->addItem(kinds.value(r, "TUR").toString(), kinds.value(r, "KOD"));
    gatrova_ui::FillGrid(list, int(groups.size()),
                         [this](int r) { return QStringList{groups[size_t(r)].name}; });
    showCurrent();
}

void TfrmParametre::showCurrent() {
    const int r = list->currentRow();
    if (r < 0 || r >= int(groups.size()))
        return;
    const GroupParameters& p = groups[size_t(r)].parameters;
    limitType->setCurrentIndex(p.limitType);
    wageChoice->setCurrentIndex(p.wageChoice);
    kind->setCurrentIndex(kind->findData(p.kind));
    gatrova_ui::SetClockText(allowance, MinutesToClock(p.allowance));
    fixedWage->setValue(p.wageChoice == FixedWage ? p.fixedWage : 0);
    fixedWage->setEnabled(p.wageChoice == FixedWage);
}

void TfrmParametre::save() {
    const int r = list->currentRow();
    if (r < 0 || r >= int(groups.size()))
        return;
    GroupParameters p;
    p.group = groups[size_t(r)].code;
    p.limitType = limitType->currentIndex();
    p.kind = kind->currentData().toInt();
    p.wageChoice = wageChoice->currentIndex();
    p.fixedWage = fixedWage->value();
    if (ui::Guarded(this, [&] {
            p.allowance = ClockToMinutes(gatrova_ui::ClockText(allowance));
            store.saveParameters(p);
        }))
        reload();
}
