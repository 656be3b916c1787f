#include "ui/personnel/LeaveInputs.h"

#include "rules/CodeLookup.h"
#include "ui/Controls.h"
#include "ui/MaskedInput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using personnel::Leave;
using personnel::LeaveCheck;
using personnel::LeaveKind;

namespace {

QButtonGroup* radioPair(QWidget* parent, QGroupBox* box, const char* first, const char* second) {
    auto* group = new QButtonGroup(parent);
    auto* row = new QHBoxLayout(box);
    int id = 0;
    for (const char* caption : {first, second}) {
        auto* b = new QRadioButton(caption, box);
        group->addButton(b, id++);
        row->addWidget(b);
    }
    return group;
}

} // namespace

LeaveInputs::LeaveInputs(TDmod& dm, const Captions& captions, QWidget* parent)
    : QWidget(parent), dm(dm) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    startDate = ui::DateBox(this);
    grid->addWidget(new QLabel(captions.date, this), 0, 0);
    grid->addWidget(startDate, 0, 1);
    endDate = ui::DateBox(this);
    if (captions.withEndDate) {
        grid->addWidget(new QLabel("Bitiş Tarihi", this), 1, 0);
        grid->addWidget(endDate, 1, 1);
    } else {
        endDate->hide();
    }

    auto* kindBox = new QGroupBox(" Süre ", this);
    kind = radioPair(this, kindBox, "Saatlik İzin", "Tam Günlük İzin");
    grid->addWidget(kindBox, 2, 0, 1, 2);

    startTime = ui::MaskedBox(this, "99:99", "startTime");
    endTime = ui::MaskedBox(this, "99:99", "endTime");
    duration = ui::MaskedBox(this, "99:99;0", "duration");
    grid->addWidget(new QLabel("Başlangıç Saati", this), 3, 0);
    grid->addWidget(startTime, 3, 1);
    grid->addWidget(new QLabel("Bitiş Saati", this), 4, 0);
    grid->addWidget(endTime, 4, 1);
    grid->addWidget(new QLabel("Hakedilen Süre", this), 5, 0);
    grid->addWidget(duration, 5, 1);

    automaticExit = new QCheckBox("Otomatik Çıkış Tamamlama", this);
    if (captions.withAutomaticExit)
        grid->addWidget(automaticExit, 6, 0, 1, 2);
    else
        automaticExit->hide();

    field = new QComboBox(this);
    field->addItem(QString());
    field->addItems(rules::NamesInCodeOrder(dm, "BORDRO"));
    grid->addWidget(new QLabel(captions.field, this), 7, 0);
    grid->addWidget(field, 7, 1);

    excuse = new QComboBox(this);
    excuse->setEditable(true);
    excuse->addItems({"Hasta", "Yıllık İzin", "Görevli", "Raporlu", "Özel", "SSK Vizite"});
    excuse->lineEdit()->setMaxLength(15);
    excuse->setCurrentText("Belirtin");
    grid->addWidget(new QLabel("Mazeret", this), 8, 0);
    grid->addWidget(excuse, 8, 1);

    auto* payBox = new QGroupBox(" İzin Tipi ", this);
    pay = radioPair(this, payBox, "Ücretli", "Ücretsiz");
    pay->button(1)->setChecked(true);
    grid->addWidget(payBox, 9, 0, 1, 2);

    kind->button(0)->setChecked(true);
    connect(kind, &QButtonGroup::idClicked, this, [this] { kindChanged(); });
    connect(automaticExit, &QCheckBox::toggled, this, [this] { kindChanged(); });
    kindChanged();
}

void LeaveInputs::kindChanged() {
    const bool hourly = kind->checkedId() == 0;
    endDate->setEnabled(!hourly);
    startTime->setEnabled(hourly);
    endTime->setEnabled(hourly && !automaticExit->isChecked());
    duration->setEnabled(!hourly);
}

Leave LeaveInputs::leave() {
    Leave l;
    l.kind = kind->checkedId() == 0 ? LeaveKind::Hourly : LeaveKind::FullDay;
    l.start = startDate->date();
    l.end = endDate->date();
    l.startTime = ui::MaskedText(startTime);
    l.endTime = ui::MaskedText(endTime);
    l.duration = ui::MaskedText(duration);
    const int fieldCode = rules::CodeByName(dm, "BORDRO", field->currentText());
    l.field = fieldCode > 0 ? std::optional<int>(fieldCode) : std::nullopt;
    l.excuse = excuse->currentText();
    l.paid = pay->checkedId() == 0;
    l.automaticExit = automaticExit->isChecked();
    return l;
}

void LeaveInputs::showLeave(const Leave& l) {
    kind->button(l.kind == LeaveKind::Hourly ? 0 : 1)->setChecked(true);
    startDate->setDate(l.start);
    endDate->setDate(l.end);
    startTime->setText(l.startTime);
    endTime->setText(l.endTime);
    duration->setText(l.duration);
    field->setCurrentText(l.field ? rules::NameByCode(dm, "BORDRO", *l.field) : QString());
    excuse->setCurrentText(l.excuse);
    pay->button(l.paid ? 0 : 1)->setChecked(true);
    automaticExit->setChecked(l.automaticExit);
    kindChanged();
}

void LeaveInputs::focusOn(LeaveCheck check) {
    switch (check) {
    case LeaveCheck::DurationMissing:
        duration->setFocus();
        break;
    case LeaveCheck::StartMissing:
        startTime->setFocus();
        break;
    case LeaveCheck::EndMissing:
        endTime->setFocus();
        break;
    case LeaveCheck::FieldMissing:
        field->setFocus();
        break;
    case LeaveCheck::Passed:
        break;
    }
}
