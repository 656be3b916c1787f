#pragma once

#include "db/TDmod.h"

#include <QDialog>

class PersonSelectionPanel;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QStandardItemModel;
class QTableView;
namespace payroll_ui {
class KindBox;
}

// "Ek Kesinti  ve Kazanç Girişleri": one amount (or a rate of the salary) for many persons on
// the page "Toplu Giriş"; amounts typed per person on the page "Seçili Kişi Girişi".
class TAvansGirisF : public QDialog {
public:
    explicit TAvansGirisF(TDmod& dm, QWidget* parent = nullptr);

private:
    QWidget* buildBulkPage();
    QWidget* buildPersonPage();
    QWidget* buildPersonChoices(QWidget* page);
    void addBulk();
    void addTyped();
    void listPersons();
    void clearTyped();

    TDmod& dm;
    // "Toplu Giriş"
    PersonSelectionPanel* panel = nullptr;
    QDateEdit* bulkDate = nullptr;
    QDateEdit* bulkGivenDate = nullptr;
    payroll_ui::KindBox* bulkKind = nullptr;
    QLineEdit* amount = nullptr;
    QCheckBox* rateMode = nullptr;
    QLineEdit* rate = nullptr;
    QProgressBar* progress = nullptr;
    bool running = false;
    bool stopRequested = false;
    // "Seçili Kişi Girişi"
    QButtonGroup* state = nullptr;
    QButtonGroup* order = nullptr;
    QTableView* persons = nullptr;
    QStandardItemModel* personRows = nullptr;
    QDateEdit* typedDate = nullptr;
    QDateEdit* typedGivenDate = nullptr;
    payroll_ui::KindBox* typedKind = nullptr;
};
