#pragma once

#include "db/TDmod.h"
#include "rules/Periods.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace ui {
class ListEditor;
namespace rules {
class NameChoice;
}
} // namespace ui

// The holiday types ("Tatil Tanımlamaları").
class Ttatilf : public QDialog {
    Q_OBJECT
public:
    explicit Ttatilf(TDmod& dm, QWidget* parent = nullptr);

private:
    void reread();
    void showCurrent();
    ::rules::HolidayType entered() const;
    bool checkFields(const std::optional<QString>& oldName);
    void offerPayrollFields();
    void saveClick();
    void changeClick();

    TDmod& dm;
    std::vector<::rules::HolidayType> types;
    QLineEdit* nameBox = nullptr;
    QLineEdit* minutes = nullptr;
    ui::rules::NameChoice* field = nullptr;
    QLineEdit* fullDays = nullptr;
    QComboBox* kind = nullptr;
    QTableWidget* grid = nullptr;
    ui::ListEditor* editor = nullptr;
};
