/*
 * Declares the rounding and clock-remap dialog. rules holds the remap rules in grid row order.
 * times holds the four clock boxes that enteredRule reads and showCurrent fills. entry and exit
 * are the radio pair that sets a rule's kind.
 */
#pragma once

#include "db/TDmod.h"
#include "rules/Rounding.h"

#include <QDialog>

#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace ui {
class ListEditor;
}

// The rounding settings and the re-mapping rules of imported clock times ("Yuvarlatmalar").
class TYuvarlaF : public QDialog {
    Q_OBJECT
public:
    explicit TYuvarlaF(TDmod& dm, QWidget* parent = nullptr);

private:
    QWidget* buildRoundingPage();
    QWidget* buildRulesPage();
    void showRounding();
    void saveRounding();
    void reread();
    void showCurrent();
    void checkClockField(QLineEdit* box);
    bool checkRule();
    ::rules::RemapRule enteredRule() const;

    TDmod& dm;
    // Refilled by each reread; grid row indexes are used to pick from it.
    std::vector<::rules::RemapRule> rules;
    QLineEdit* amountStep = nullptr;
    QLineEdit* minuteStep = nullptr;
    QComboBox* amountDirection = nullptr;
    QComboBox* minuteDirection = nullptr;
    std::array<QLineEdit*, 4> times{}; // source start, source end, target start, target end
    QRadioButton* entry = nullptr;
    QRadioButton* exit = nullptr;
    QTableWidget* grid = nullptr;
    ui::ListEditor* editor = nullptr;
};
