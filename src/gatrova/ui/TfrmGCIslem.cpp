#include "gatrova/ui/TfrmGCIslem.h"

#include "gatrova/ui/Widgets.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace gatrova;

namespace {

QLineEdit* readOnly(QWidget* parent, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    return e;
}

QString personText(const db::Rows& person, const char* column) {
    if (person.empty())
        return QString();
    const QVariant v = person.value(0, column);
    return v.typeId() == QMetaType::QDate ? v.toDate().toString("dd.MM.yyyy") : v.toString();
}

} // namespace

TfrmGCIslem::TfrmGCIslem(TDmod& dm, const ManualPeriod& p, const db::Rows& person, QWidget* parent)
    : QDialog(parent), dm(dm), period(p) {
    setWindowTitle("Giriş Çıkış İşlemi");
    auto* form = new QFormLayout(this);
    form->addRow("Kart No", readOnly(this, personText(person, "PKNO")));
    form->addRow("Adı", readOnly(this, personText(person, "AD")));
    form->addRow("Soyadı", readOnly(this, personText(person, "SOYAD")));
    form->addRow("İşe Giriş Tarihi", readOnly(this, personText(person, "IGTARIH")));
    form->addRow("İşten Çıkış Tarihi", readOnly(this, personText(person, "ICTARIH")));
    entryDay = ui::DateBox(this, p.entryDay, "entryDay");
    entryTime = gatrova_ui::ClockEdit(this, "entryTime");
    gatrova_ui::SetClockText(entryTime, p.entryTime);
    exitDay = ui::DateBox(this, p.exitDay, "exitDay");
    exitTime = gatrova_ui::ClockEdit(this, "exitTime");
    gatrova_ui::SetClockText(exitTime, p.exitTime);
    form->addRow("Giriş Tarihi", entryDay);
    form->addRow("Giriş Saati", entryTime);
    form->addRow("Çıkış Tarihi", exitDay);
    form->addRow("Çıkış Saati", exitTime);
    auto* save = new QPushButton("K&aydet", this);
    auto* cancel = new QPushButton("İ&ptal", this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addWidget(cancel);
    form->addRow(row);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGCIslem::save() {
    ManualPeriod p = period;
    p.entryDay = entryDay->date();
    p.entryTime = gatrova_ui::ClockText(entryTime);
    p.exitDay = exitDay->date();
    p.exitTime = gatrova_ui::ClockText(exitTime);
    PeriodCheck check;
    if (!ui::Guarded(this, [&] { check = SaveManualPeriod(dm, p); }))
        return;
    if (check.ok()) {
        accept();
        return;
    }
    ui::ShowError(this, "Uyarı", check.message);
    switch (check.focus) {
    case PeriodField::EntryDay:
        entryDay->setFocus();
        break;
    case PeriodField::ExitDay:
        exitDay->setFocus();
        break;
    case PeriodField::ExitTime:
        exitTime->setFocus();
        break;
    default:
        entryTime->setFocus();
    }
}
