#pragma once

#include "db/TDmod.h"
#include "rules/WorkGroups.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QTabWidget;

namespace ui::rules {
class PlanPage;
}

// The yearly work plan of a work group ("Yıllık Çalışma Planı"): holiday types of the group
// and rule sets of each shift variant, written from weekly templates.
class TPlanf : public QDialog {
    Q_OBJECT
public:
    explicit TPlanf(TDmod& dm, QWidget* parent = nullptr);

private:
    void loadGroups();
    void groupChanged();

    TDmod& dm;
    std::optional<::rules::WorkGroup> group;
    QComboBox* groupChoice = nullptr;
    QComboBox* variantChoice = nullptr;
    QTabWidget* pages = nullptr;
    ui::rules::PlanPage* holidays = nullptr;
    ui::rules::PlanPage* ruleSets = nullptr;
};
