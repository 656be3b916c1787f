#include "ui/payroll/TAvansDuzeltF.h"

#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/payroll/EarningInputs.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAvansDuzeltF::TAvansDuzeltF(TDmod& dm, const QString& card, const QString& name,
                             const QString& surname, QWidget* parent)
    : QDialog(parent), dm(dm), card(card) {
    build(name, surname);
}

TAvansDuzeltF::TAvansDuzeltF(TDmod& dm, const QString& card, const QString& name,
                             const QString& surname, int kod, const payroll::AmountRow& row,
                             QWidget* parent)
    : QDialog(parent), dm(dm), card(card), kod(kod) {
    build(name, surname);
    showRow(row);
}

void TAvansDuzeltF::build(const QString& name, const QString& surname) {
    setWindowTitle("Ek Kazanç ve Kesinti Girişi");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const std::pair<const char*, QString> shown[] = {
        {"Kart Numarası", card}, {"Adı", name}, {"Soyadı", surname}};
    for (const auto& [caption, value] : shown) {
        auto* box = new QLineEdit(value, this);
        box->setReadOnly(true);
        form->addRow(caption, box);
    }
    date = ui::DateBox(this);
    givenDate = ui::DateBox(this);
    amount = payroll_ui::AmountBox(this);
    kind = new payroll_ui::KindBox(dm, this);
    amount->setObjectName("amount");
    kind->setObjectName("kind");
    form->addRow("İşlem Tarihi", date);
    form->addRow("Veriliş Tarihi", givenDate);
    form->addRow("Miktarı", amount);
    form->addRow("Türü", kind);
    layout->addLayout(form);

    ui::AddButtonRow(this, layout,
                     {{"K&aydet", [this] { save(); }}, {"İp&tal", [this] { reject(); }}});
}

void TAvansDuzeltF::showRow(const payroll::AmountRow& row) {
    date->setDate(row.date);
    givenDate->setDate(row.givenDate);
    amount->setText(QString::number(row.amount, 'g', 15));
    kind->setCurrentText(row.kind ? row.kind->name : QString());
}

void TAvansDuzeltF::save() {
    ui::Guarded(this, [this] {
        const payroll::AmountRow row{date->date(), givenDate->date(), payroll_ui::AmountOf(amount),
                                     kind->kind()};
        const payroll::EntryCheck check = payroll::CheckAmountRow(row);
        if (check != payroll::EntryCheck::Passed) {
            ui::ShowError(this, payroll::kEntryCheckTitle, payroll::EntryCheckMessage(check));
            (check == payroll::EntryCheck::RowAmountMissing ? static_cast<QWidget*>(amount) : kind)
                ->setFocus();
            return;
        }
        if (kod)
            payroll::CorrectAmountRow(dm, *kod, row);
        else
            payroll::AddAmountRow(dm, card, row);
        accept();
    });
}
