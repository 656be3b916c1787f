#pragma once

#include "db/TDmod.h"

#include <QDialog>

class QLineEdit;
class QTableView;

namespace personnel_ui {
class RowsModel;
}

// "Seçim": picks a province or district name from ililce.
class TIlIlcekodF : public QDialog {
public:
    enum class Scope { Any, Provinces, DistrictsOf };
    // DistrictsOf lists the districts of the named province.
    TIlIlcekodF(TDmod& dm, Scope scope, const QString& province = {}, QWidget* parent = nullptr);

    // The chosen name; empty when cancelled.
    static QString pick(TDmod& dm, Scope scope, const QString& province, QWidget* parent);
    QString chosenName() const;

private:
    void relist();

    TDmod& dm;
    Scope scope;
    QString provinceCode;
    QLineEdit* nameBox = nullptr;
    QTableView* grid = nullptr;
    personnel_ui::RowsModel* model = nullptr;
};
