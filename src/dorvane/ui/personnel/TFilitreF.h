#pragma once

#include "personnel/PersonFilter.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QButtonGroup;

// The personnel list filter "Personel Filitreleme". It keeps its inputs between uses, so a
// cancelled change leaves the filter in force as it was.
class TFilitreF : public QDialog {
public:
    explicit TFilitreF(TDmod& dm, QWidget* parent = nullptr);

    // Shows the window; true when the filter was confirmed.
    bool edit();
    const personnel::PersonFilter& filter() const { return current; }

private:
    void clearInputs();
    personnel::PersonFilter readInputs();
    void showFilter(const personnel::PersonFilter& filter, const std::array<QString, 6>& names);

    TDmod& dm;
    personnel_ui::CodeListBoxes lists;
    QLineEdit* cardFrom = nullptr;
    QLineEdit* cardTo = nullptr;
    QButtonGroup* state = nullptr;
    personnel::PersonFilter current;
    std::array<QString, 6> currentNames;
};
