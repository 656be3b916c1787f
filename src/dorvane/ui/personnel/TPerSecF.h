#pragma once

#include "db/TDmod.h"

#include <QDialog>

class QLineEdit;
class QTableView;
class QButtonGroup;

namespace personnel_ui {
class RowsModel;
}

// The card picker "Personel Seçimi": persons by name, in a chosen order.
class TPerSecF : public QDialog {
public:
    explicit TPerSecF(TDmod& dm, QWidget* parent = nullptr);

    // The chosen card number, empty when the picker was cancelled.
    static QString pickCard(TDmod& dm, QWidget* parent);
    QString chosenCard() const { return chosen; }

    void relist();

private:
    void choose();

    TDmod& dm;
    QLineEdit* nameBox = nullptr;
    QButtonGroup* order = nullptr;
    QTableView* grid = nullptr;
    personnel_ui::RowsModel* model = nullptr;
    QString chosen;
};
