#pragma once

#include "personnel/PersonFilter.h"
#include "personnel/PersonSelection.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QTableView;

// The person chooser of the bulk entry windows: six code lists and a restriction (the
// employment state for leaves, "hired by" for extra earnings) feed a grid; ">", ">>", "<" and
// "<<" move persons into the chosen lists of card numbers and names.
class PersonSelectionPanel : public QWidget {
public:
    enum class Restriction { EmploymentState, HiredBy };
    PersonSelectionPanel(TDmod& dm, Restriction restriction, QWidget* parent = nullptr);

    void relist();
    // Chooses one person and locks the lists and buttons (a window opened for one person).
    void chooseOnly(const QString& card, const QString& name);

    const QStringList& cards() const { return chosen.cards(); }

private:
    QWidget* buildFilters(Restriction restriction);
    QWidget* buildChosenLists();
    QString panelQuery(db::Params& params);
    void addCurrent();
    void addAll();
    void removeSelected();
    void showChosen();

    TDmod& dm;
    Restriction restriction;
    QWidget* filters = nullptr;
    QList<QPushButton*> moveButtons;
    personnel_ui::CodeListBoxes lists;
    QButtonGroup* state = nullptr;
    QCheckBox* hiredByBox = nullptr;
    QDateEdit* hiredBy = nullptr;
    QTableView* grid = nullptr;
    personnel_ui::RowsModel* model = nullptr;
    QListWidget* cardList = nullptr;
    QListWidget* nameList = nullptr;
    personnel::PersonSelection chosen;
    bool locked = false;
};
