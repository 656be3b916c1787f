#pragma once

#include "payroll/PayrollQuery.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QWidget>

class QButtonGroup;
class QDateEdit;
class QLineEdit;

// The page "Filitreler" of the payroll report windows: period (the current month at first),
// card range with pickers, the six code lists and " Sıralama Şekli ".
class PayrollFilterPage : public QWidget {
public:
    PayrollFilterPage(TDmod& dm, QWidget* parent = nullptr);
    payroll::PayrollFilter filter() const;
    void setPeriod(const QDate& start, const QDate& end);

private:
    TDmod& dm;
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QLineEdit* cardFrom = nullptr;
    QLineEdit* cardTo = nullptr;
    personnel_ui::CodeListBoxes lists;
    QButtonGroup* order = nullptr;
};
