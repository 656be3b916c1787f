#pragma once

#include "attendance/EntryExitRecords.h"
#include "core/Session.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace personnel_ui {
class RowsModel;
}

// "Giriş ve Çıkışlar": the entry/exit pairs under three pages of filters, with deleting,
// adding, correcting, printing and the spreadsheet export. Created once at start-up; every
// showing refills its lists and lists again.
class Tgiriscikisf : public QDialog {
public:
    explicit Tgiriscikisf(Session& session, QWidget* parent = nullptr);

    int exec() override;
    // "Rapor": prints the listed pairs in the chosen order; disabled until an opener is set.
    using ReportOpener =
        std::function<void(QWidget* parent, const db::Rows& rows, attendance::EntryExitOrder)>;
    void setReportOpener(ReportOpener open);

    void refillLists();
    void relist();
    attendance::EntryExitFilter filter() const;
    int listedCount() const;
    QString statusText(int panel) const;

    void deleteCurrent();
    void deleteListed();
    void deleteAll();
    void addPairs();
    void correctCurrent();
    void exportList();

private:
    QWidget* buildParametersPage();
    QWidget* buildFilterPage();
    QWidget* buildOrderPage();
    void buildCommands();
    QAction* command(const QString& caption, const char* name, void (Tgiriscikisf::*handler)());
    void updateCommands();
    void printList();
    void linkBeforeAfter(QCheckBox* before, QCheckBox* after);

    Session& session;
    TDmod& dm;
    ReportOpener openReport;

    QDateEdit* startDate = nullptr;
    QDateEdit* endDate = nullptr;
    QLineEdit* nameBox = nullptr;
    QLineEdit* cardFrom = nullptr;
    QLineEdit* cardTo = nullptr;
    QComboBox* pressChoice = nullptr;
    QLineEdit* entryTime = nullptr;
    QCheckBox* entryBefore = nullptr;
    QCheckBox* entryAfter = nullptr;
    QLineEdit* exitTime = nullptr;
    QCheckBox* exitBefore = nullptr;
    QCheckBox* exitAfter = nullptr;
    std::array<QComboBox*, 6> codeLists{}; // group, department, service, status, duty, company
    QComboBox* orderChoice = nullptr;

    QTableView* grid = nullptr;
    personnel_ui::RowsModel* model = nullptr;
    QLabel* listedLabel = nullptr;
    QLabel* totalLabel = nullptr;
    QAction* deleteAction = nullptr;
    QAction* deleteListedAction = nullptr;
    QAction* deleteAllAction = nullptr;
    QAction* changeAction = nullptr;
    QAction* reportAction = nullptr;
};
