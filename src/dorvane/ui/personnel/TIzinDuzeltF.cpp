#include "ui/personnel/TIzinDuzeltF.h"

#include "personnel/Leaves.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/personnel/LeaveInputs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TIzinDuzeltF::TIzinDuzeltF(TDmod& dm, const QString& card, const QString& name,
                           const QString& surname, const db::Rows& rows, int row, QWidget* parent)
    : QDialog(parent), dm(dm), card(card), sira(rows.value(row, "SIRA").toInt()) {
    setWindowTitle("İzin Formu");
    auto* layout = new QVBoxLayout(this);
    auto* person = new QFormLayout;
    const std::pair<const char*, QString> shown[] = {
        {"Kart No", card}, {"Adı", name}, {"Soyadı", surname}};
    for (const auto& [caption, value] : shown) {
        auto* box = new QLineEdit(value, this);
        box->setReadOnly(true);
        person->addRow(caption, box);
    }
    layout->addLayout(person);
    inputs = new LeaveInputs(dm, {"İzin Tarihi", "Ekleneceği Bordro Alanı", false, true}, this);
    inputs->showLeave(personnel::LeaveFromRow(rows, row));
    layout->addWidget(inputs);

    ui::AddButtonRow(this, layout,
                     {{"K&aydet", [this] { save(); }}, {"İp&tal", [this] { reject(); }}});
}

void TIzinDuzeltF::save() {
    ui::Guarded(this, [this] {
        const personnel::Leave leave = inputs->leave();
        const personnel::LeaveCheck check = personnel::CheckLeave(leave);
        if (check != personnel::LeaveCheck::Passed) {
            ui::ShowError(this, personnel::kLeaveCheckTitle, personnel::LeaveCheckMessage(check));
            inputs->focusOn(check);
            return;
        }
        personnel::CorrectLeave(dm, card, sira, leave);
        accept();
    });
}
