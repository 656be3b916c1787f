#pragma once

#include "gatrova/engine/GroupSettings.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QTableWidget;

// "Hesaplama Parametreler": the computation parameters of each work group.
class TfrmParametre : public QDialog {
public:
    TfrmParametre(TDmod& dm, QWidget* parent = nullptr);

    void reload();
    void save(); // "K&aydet"

private:
    void showCurrent();

    gatrova::GroupSettings store;
    std::vector<gatrova::GroupRow> groups;
    db::Rows kinds;
    QTableWidget* list;
    QComboBox *limitType, *kind, *wageChoice;
    QLineEdit* allowance;
    QDoubleSpinBox* fixedWage;
};
