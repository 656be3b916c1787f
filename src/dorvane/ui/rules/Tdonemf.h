#pragma once

#include "db/TDmod.h"
#include "rules/Periods.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace ui {
class ListEditor;
namespace rules {
class NameChoice;
}
} // namespace ui

// The pay periods ("Dönem Tanımlamaları").
class Tdonemf : public QDialog {
    Q_OBJECT
public:
    explicit Tdonemf(TDmod& dm, QWidget* parent = nullptr);

private:
    void buildControls();
    void showList(std::vector<::rules::PayPeriod> list);
    void reread();
    void showCurrent();
    void showDays();
    ::rules::PayPeriod entered() const;
    bool checkFields(bool onChange);
    void saveClick();
    void changeClick();

    TDmod& dm;
    std::vector<::rules::PayPeriod> periods;
    QLineEdit* nameBox = nullptr;
    ui::rules::NameChoice* group = nullptr;
    QDateEdit *start = nullptr, *end = nullptr, *filterFrom = nullptr, *filterTo = nullptr;
    QLabel* days = nullptr;
    QLineEdit *shortfall = nullptr, *shortfallDays = nullptr;
    QLineEdit *surplus = nullptr, *surplusDays = nullptr;
    ui::rules::NameChoice *shortfallField = nullptr, *surplusField = nullptr;
    QTableWidget* grid = nullptr;
    ui::ListEditor* editor = nullptr;
};
