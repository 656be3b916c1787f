#pragma once

#include "core/Session.h"
#include "core/Settings.h"
#include "timesheet/Review.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;

// "Puantaj Bilgileri": the daily timesheet rows of a date range by person, status and code
// lists in one of four orders, handed to a report or a spreadsheet file. It changes nothing.
class TDegeF : public QDialog {
public:
    TDegeF(Session& session, Settings& settings, QWidget* parent = nullptr);

    timesheet::ReviewFilter filter() const;
    int listedCount() const;
    // Writes the listed rows to the file; false when it cannot be created.
    bool exportTo(const QString& fileName) const;

private:
    QWidget* buildOptionsPage();
    QWidget* buildFiltersPage();
    QWidget* buildOrderPage();
    void relist();
    void report();
    void exportFile();

    Session& session;
    Settings& settings;
    QList<int> overtimeFields;
    QList<timesheet::ReviewColumn> columns;
    QLineEdit* card = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* surname = nullptr;
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QComboBox* status = nullptr;
    personnel_ui::CodeListBoxes lists;
    QButtonGroup* order = nullptr;
    QTableView* grid = nullptr;
    personnel_ui::RowsModel* model = nullptr;
};
