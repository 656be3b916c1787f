#pragma once

#include "payroll/Payments.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;

// "Dönem Devir İşlemi": the unpaid remainders of a source period's wage rows, carried into
// the DEVIR amount of the same persons' wage rows of a target period. The periods it opens on
// follow `today`.
class TDonemDevirF : public QDialog {
public:
    explicit TDonemDevirF(TDmod& dm, QWidget* parent = nullptr,
                          const QDate& today = QDate::currentDate());

    int listedCount() const;

private:
    void showSource();
    void carryOver();
    void reportCarried(int listed, int changed);

    TDmod& dm;
    QDateEdit* sourceStart = nullptr;
    QDateEdit* sourceEnd = nullptr;
    QDateEdit* targetStart = nullptr;
    QDateEdit* targetEnd = nullptr;
    QComboBox* field = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* note = nullptr;
    personnel_ui::RowsModel* model = nullptr;
};
