#pragma once

#include "payroll/ExtraEarnings.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLineEdit;
namespace payroll_ui {
class KindBox;
}

// "Ek Kazanç ve Kesinti Girişi": one amount of one person, new or corrected.
class TAvansDuzeltF : public QDialog {
public:
    // A new row for the person, dated today.
    TAvansDuzeltF(TDmod& dm, const QString& card, const QString& name, const QString& surname,
                  QWidget* parent = nullptr);
    // The row with that KOD, shown as the browser page lists it.
    TAvansDuzeltF(TDmod& dm, const QString& card, const QString& name, const QString& surname,
                  int kod, const payroll::AmountRow& row, QWidget* parent = nullptr);

private:
    void build(const QString& name, const QString& surname);
    void showRow(const payroll::AmountRow& row);
    void save();

    TDmod& dm;
    QString card;
    std::optional<int> kod; // none for a new row
    QDateEdit* date = nullptr;
    QDateEdit* givenDate = nullptr;
    QLineEdit* amount = nullptr;
    payroll_ui::KindBox* kind = nullptr;
};
