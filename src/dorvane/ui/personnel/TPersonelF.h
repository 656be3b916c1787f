#pragma once

#include "core/Session.h"
#include "personnel/PersonBrowser.h"
#include "personnel/PersonRecord.h"
#include "reports/PersonReports.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

#include <functional>

class EarningsPageButtons;
class PaymentsPage;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TFilitreF;

// A period list and a date range above a page of the browser.
class PeriodRange : public QWidget {
public:
    PeriodRange(std::function<void()> reread, QWidget* parent);
    // The periods of the person's group; the range becomes the one containing today.
    void setPeriods(const QList<personnel::Period>& periods);
    QDate start() const;
    QDate end() const;

private:
    QList<personnel::Period> periods;
    QComboBox* list = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
};

// "Personel Bilgileri": the personnel browser. Created once at start-up; every showing lists
// the persons again.
class TPersonelF : public QDialog {
public:
    TPersonelF(Session& session, QWidget* parent = nullptr);

    int exec() override;
    // The personal plan window, when it exists; "Süreli Personel Kaydırma" stays disabled
    // until then.
    void setPersonalPlanOpener(std::function<void(const QString& card)> open);
    // The entry/exit dialogs of the pairs page: adding for a person, correcting row of rows.
    // "&Yeni Ekle" and "&Değiştir" stay disabled until they are set.
    void setPairDialogs(std::function<void(const QString& card, const QString& name)> add,
                        std::function<void(const db::Rows& rows, int row)> change);

    // Lists the persons and moves to the card (the first person when not listed).
    void relist(const QString& card = {});
    QString currentCard() const;
    int listedCount() const;
    QString statusText(int panel) const;

private:
    QWidget* buildList();
    QWidget* buildRecordPage();
    QWidget* buildPairsPage();
    QWidget* buildLeavesPage();
    QWidget* buildEarningsPage();
    QWidget* buildTimesheetPage();
    QWidget* buildPaymentsPage();
    void buildMenus();
    QTableView* makeGrid(personnel_ui::RowsModel* model, QWidget* parent);

    void personChanged();
    void showRecord();
    void readPairs();
    void readLeaves();
    void readEarnings();
    void readTimesheet();
    void readPayments();
    void refreshCounts();

    void newPerson();
    void changePerson();
    void deletePerson();
    void deletePair();
    void deletePairsInRange();
    void addPair();
    void changePair();
    void newLeave();
    void changeLeave();
    void deleteLeave();
    void deleteLeavesInRange();
    void filter();
    // A personal report of the selected person in the preview, after the RAPOR right.
    void showPersonReport(reports::PersonReport report);
    // The detailed payroll of every listed person, in list order, straight to the printer.
    void printPayrolls();
    QString nextCard(const QString& card) const;
    bool guardedRight(const QString& right);
    QString personName() const;

    Session& session;
    TDmod& dm;
    personnel::PersonValues record;
    TFilitreF* filterWindow = nullptr;
    std::function<void(const QString&)> openPersonalPlan;
    std::function<void(const QString&, const QString&)> openPairAdd;
    std::function<void(const db::Rows&, int)> openPairChange;
    QPushButton* pairAddButton = nullptr;
    QPushButton* pairChangeButton = nullptr;
    QAction* personalPlanAction = nullptr;

    QLineEdit* searchBox = nullptr;
    QComboBox* searchField = nullptr;
    QButtonGroup* order = nullptr;
    QTableView* list = nullptr;
    personnel_ui::RowsModel* listModel = nullptr;
    std::array<QLabel*, 4> status{};
    QTabWidget* pages = nullptr;

    QFormLayout* recordForm = nullptr;
    QHash<QString, QLabel*> recordLabels;
    QLabel* photo = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* deleteButton = nullptr;

    PeriodRange* pairsRange = nullptr;
    personnel_ui::RowsModel* pairsModel = nullptr;
    QTableView* pairsGrid = nullptr;
    PeriodRange* leavesRange = nullptr;
    personnel_ui::RowsModel* leavesModel = nullptr;
    QTableView* leavesGrid = nullptr;
    QList<QPushButton*> leaveRowButtons;
    PeriodRange* earningsRange = nullptr;
    personnel_ui::RowsModel* earningsModel = nullptr;
    EarningsPageButtons* earningsButtons = nullptr;
    PeriodRange* timesheetRange = nullptr;
    QComboBox* dayFilter = nullptr;
    QTableView* timesheetGrid = nullptr;
    personnel_ui::RowsModel* timesheetModel = nullptr;
    PaymentsPage* paymentsPage = nullptr;
};
