#pragma once

#include "core/Session.h"

#include <QWidget>

#include <functional>

class PeriodRange;
class QPushButton;
class QTableView;
namespace personnel_ui {
class RowsModel;
}

// The buttons of the personnel browser's page "Ek Kazanç Ve Kesintiler": a new amount, a
// correction (also a double click on the grid), one deletion and the deletion of every listed
// amount, all under the right EKKK.
class EarningsPageButtons : public QWidget {
public:
    struct Person {
        QString card, name, surname;
    };
    EarningsPageButtons(Session& session, QTableView* grid, personnel_ui::RowsModel* model,
                        PeriodRange* range, std::function<Person()> person,
                        std::function<void()> reread, QWidget* parent);

    // "&Değiştir", "&Sil" and "Tü&münü Sil" need listed rows.
    void setRowsListed(bool listed);

private:
    void addRow();
    void changeRow();
    void deleteRow();
    void deleteListed();
    bool granted();

    Session& session;
    QTableView* grid;
    personnel_ui::RowsModel* model;
    PeriodRange* range;
    std::function<Person()> person;
    std::function<void()> reread;
    QList<QPushButton*> rowButtons;
};
