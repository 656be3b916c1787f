#pragma once

#include "payroll/Payments.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;

// "Personel Maaş ve Mesai Ödemesi": what was paid of a person's salary and overtime for the
// period chosen on the payments page.
class TOdemeF : public QDialog {
public:
    struct Person {
        QString card, name, surname;
    };
    // due: NCMAAS and FMUCRET of the wage row shown on the page (null when none).
    TOdemeF(TDmod& dm, const Person& person, const payroll::PeriodRange& period,
            const QVariant& salaryDue, const QVariant& overtimeDue, QWidget* parent = nullptr);

    // An amount as typed ("1.234,50", "1234.5"); empty is 0, anything else none.
    static std::optional<double> AmountOf(const QString& text);

private:
    void save();

    TDmod& dm;
    Person person;
    payroll::PeriodRange period;
    QLineEdit* salary = nullptr;
    QDateEdit* salaryDate = nullptr;
    QLineEdit* overtime = nullptr;
    QDateEdit* overtimeDate = nullptr;
};
