#include "ui/payroll/EarningInputs.h"

#include "payroll/ExtraEarnings.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace payroll_ui {

QLineEdit* AmountBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,12}([.,][0-9]{0,6})?"), box));
    return box;
}

double AmountOf(const QLineEdit* box) {
    return payroll::AmountFromText(box->text()).value_or(0);
}

KindBox::KindBox(TDmod& dm, QWidget* parent) : QComboBox(parent), dm(dm) {
    addItem(QString());
    for (const rules::ExtraKind& k : payroll::KindsByName(dm))
        addItem(k.name);
}

std::optional<rules::ExtraKind> KindBox::kind() const {
    return payroll::KindByName(dm, currentText());
}

} // namespace payroll_ui
