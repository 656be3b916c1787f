#pragma once

#include "db/TDmod.h"
#include "rules/WorkGroups.h"

#include <QDialog>

#include <array>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace ui {
class ListEditor;
}

// The work groups ("Çalışma Grupları") with their shift variants and clock-in windows.
class Tgrupf : public QDialog {
    Q_OBJECT
public:
    explicit Tgrupf(TDmod& dm, QWidget* parent = nullptr);

private:
    struct VariantRow {
        QLineEdit *name, *start, *end, *dayTurn;
    };

    void buildControls();
    void reload();
    void showCurrent();
    void clearFields();
    ::rules::WorkGroup enteredGroup() const;
    bool checkFields(bool onChange);
    void saveClick();
    void changeClick();
    void deleteClick();
    void deleteAllClick();

    TDmod& dm;
    std::vector<::rules::WorkGroup> groups;
    ui::ListEditor* editor = nullptr;
    QTableWidget* grid = nullptr;
    QLineEdit* nameBox = nullptr;
    std::array<VariantRow, ::rules::kShiftVariantCount> variants{};
    QLineEdit* periodTime = nullptr;
    QLineEdit* dailyTime = nullptr;
    QLineEdit* terminalCode = nullptr;
};
