#pragma once

#include "payroll/Payments.h"
#include "ui/payroll/TOdemeF.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QPushButton;
class QTableWidget;

// The personnel browser's page "Ödemeler": the current person's wage row of the period chosen
// by name, field by field with the deficiencies, the totals box and the payment window.
class PaymentsPage : public QWidget {
    Q_OBJECT
public:
    using CurrentPerson = std::function<TOdemeF::Person()>;
    // mayPay checks the user's right before the payment window opens (empty: no check).
    PaymentsPage(TDmod& dm, CurrentPerson currentPerson, QWidget* parent = nullptr,
                 std::function<bool()> mayPay = {});

    // Reads the period names again and fills the page for the current person.
    void reload();
    // Fills the page for the current person and the chosen period.
    void fill();

    QString cellText(int row, int column) const;
    QString totalText(const QString& caption) const;

private:
    void pay();

    TDmod& dm;
    CurrentPerson currentPerson;
    std::function<bool()> mayPay;
    QComboBox* periodName = nullptr;
    QTableWidget* grid = nullptr;
    QGridLayout* totalsGrid = nullptr;
    QPushButton* payButton = nullptr;
    db::Rows wage;
    QList<payroll::PaymentTotal> shownTotals;
};
