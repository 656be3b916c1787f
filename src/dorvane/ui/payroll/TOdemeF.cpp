#include "ui/payroll/TOdemeF.h"

#include "reports/ValueFormat.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const char* const kTitle = "Personel Maaş ve Mesai Ödemesi";

QLabel* valueLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLineEdit* amountInput(const char* name, QWidget* parent) {
    auto* input = new QLineEdit(parent);
    input->setObjectName(name);
    input->setMaxLength(20);
    input->setAlignment(Qt::AlignRight);
    input->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9.,]{0,20}"), input));
    return input;
}

QString amountText(double amount) {
    return reports::FormatNumber(amount, "#,###.##");
}

} // namespace

TOdemeF::TOdemeF(TDmod& dm, const Person& person, const payroll::PeriodRange& period,
                 const QVariant& salaryDue, const QVariant& overtimeDue, QWidget* parent)
    : QDialog(parent), dm(dm), person(person), period(period) {
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("Kart Numarası", valueLabel(person.card, this));
    form->addRow("Adı", valueLabel(person.name, this));
    form->addRow("Soyadı", valueLabel(person.surname, this));
    form->addRow("Dönem Başlangıç Tarihi", valueLabel(period.start.toString("dd.MM.yyyy"), this));
    form->addRow("Dönem Bitiş Tarihi", valueLabel(period.end.toString("dd.MM.yyyy"), this));
    form->addRow("Maaş Hakedişi", valueLabel(payroll::PageAmount(salaryDue), this));
    form->addRow("Mesai Hakedişi", valueLabel(payroll::PageAmount(overtimeDue), this));

    const std::optional<payroll::Payment> paid = payroll::PaymentOf(dm, person.card, period);
    const QDate today = QDate::currentDate();
    salary = amountInput("salaryPayment", this);
    overtime = amountInput("overtimePayment", this);
    salaryDate = ui::DateBox(this, paid && paid->salaryDate.isValid() ? paid->salaryDate : today,
                             "salaryDate");
    overtimeDate = ui::DateBox(
        this, paid && paid->overtimeDate.isValid() ? paid->overtimeDate : today, "overtimeDate");
    if (paid) {
        salary->setText(amountText(paid->salary));
        overtime->setText(amountText(paid->overtime));
    }
    form->addRow("Maaş Ödemesi", salary);
    form->addRow("Ödeme Tarihi", salaryDate);
    form->addRow("Mesai Ödemesi", overtime);
    form->addRow("Ödeme Tarihi ", overtimeDate);
    layout->addLayout(form);
    ui::AddButtonRow(this, layout,
                     {{"K&aydet", [this] { save(); }}, {"İ&ptal", [this] { reject(); }}});
}

std::optional<double> TOdemeF::AmountOf(const QString& typed) {
    QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    // "," is the decimal comma and "." groups thousands, as the input shows amounts; without a
    // comma, "." is read as the decimal point unless it only groups thousands ("1.234").
    static const QRegularExpression thousands("^[0-9]{1,3}(\\.[0-9]{3})+$");
    if (text.contains(',') || thousands.match(text).hasMatch()) {
        text.remove('.');
        text.replace(',', '.');
    }
    bool ok = false;
    const double amount = text.toDouble(&ok);
    return ok ? std::optional<double>(amount) : std::nullopt;
}

void TOdemeF::save() {
    const std::optional<double> salaryPaid = AmountOf(salary->text());
    const std::optional<double> overtimePaid = AmountOf(overtime->text());
    if (!salaryPaid || !overtimePaid) {
        ui::ShowWarning(this, "Uyarı", "Ödeme tutarı geçerli bir sayı değil.");
        return;
    }
    const payroll::Payment payment{*salaryPaid, salaryDate->date(), *overtimePaid,
                                   overtimeDate->date()};
    if (ui::Guarded(this, [&] { payroll::SavePayment(dm, person.card, period, payment); }))
        accept();
}
