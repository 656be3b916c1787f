#include "ui/rules/TDevcezaF.h"

#include "rules/CodeLookup.h"
#include "rules/Rounding.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using ui::rules::NameChoice;

TDevcezaF::TDevcezaF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setObjectName("TDevcezaF");
    setWindowTitle("Ceza Kesintileri");
    const char* captions[5] = {"Cezanın Kesileceği Alan 1", "Cezanın Kesileceği Alan 2",
                               "Cezanın Kesileceği Alan 3", "Devamsızlığın Kesileceği Alan",
                               "Cezaların Ekleneceği Alan"};
    const char* names[5] = {"kesal1", "kesal2", "kesal3", "devkesal", "ekal"};
    auto* form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        fields[i] = new NameChoice(this, names[i]);
        form->addRow(captions[i], fields[i]);
    }
    auto* save = new QPushButton("K&aydet", this);
    save->setObjectName("kaydetButton");
    auto* close = new QPushButton("Kapa&t", this);
    close->setObjectName("kapatButton");
    connect(save, &QPushButton::clicked, this,
            [this] { ui::Guarded(this, [this] { saveClick(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    ui::Guarded(this, [this] {
        const QStringList names = ::rules::NamesInCodeOrder(this->dm, "BORDRO");
        for (NameChoice* f : fields)
            f->setNames(names);
        showStored();
    });
}

void TDevcezaF::showStored() {
    const ::rules::PenaltyRouting p = ::rules::LoadPenaltyRouting(dm);
    const int codes[5] = {p.penaltyField1, p.penaltyField2, p.penaltyField3, p.absenceField,
                          p.collectField};
    for (int i = 0; i < 5; ++i)
        fields[i]->choose(::rules::NameByCode(dm, "BORDRO", codes[i]));
}

void TDevcezaF::saveClick() {
    auto code = [this](const NameChoice* f) {
        return f->currentIndex() < 0 ? 0 : ::rules::CodeByName(dm, "BORDRO", f->currentText());
    };
    ::rules::SavePenaltyRouting(
        dm, {code(fields[0]), code(fields[1]), code(fields[2]), code(fields[3]), code(fields[4])});
    showStored();
}
