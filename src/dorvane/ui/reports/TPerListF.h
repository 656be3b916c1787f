#pragma once

#include "core/Session.h"
#include "reports/PersonList.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// "Personel Listesi": persons filtered by personal attributes, code lists and the month of
// hiring or leaving, with the columns chosen in "Görüntü Ayarları"; the printed list and the
// spreadsheet file start from here.
class TPerListF : public QDialog {
public:
    TPerListF(Session& session, Settings& settings, const QString& optionsFile,
              QWidget* parent = nullptr);

    // The inputs as a filter, without a month condition. A typed age that is no number
    // throws.
    reports::PersonListFilter filter() const;
    // Lists again; a month condition only comes from the "Göster" buttons.
    void relist(const std::optional<reports::MonthCondition>& month = {});
    void showMonth(reports::MonthOf kind);
    void applyColumnSettings();
    // Indexes into PersonListColumns() of the columns the grid shows, in grid order.
    std::vector<int> visibleColumns() const;
    const db::Rows& rows() const { return model->rows(); }
    QString statusText() const;
    void openLayout();
    void openColumnSettings();

    QLineEdit* firstNameInput() const { return firstName; }
    QComboBox* ageInput() const { return age; }
    QComboBox* groupingInput() const { return grouping; }
    QButtonGroup* sortInput() const { return sort; }
    QComboBox* monthInput(reports::MonthOf kind) const { return months[int(kind)]; }
    QComboBox* yearInput(reports::MonthOf kind) const { return years[int(kind)]; }

private:
    QWidget* buildOptionsPage();
    QWidget* buildFiltersPage();
    QComboBox* choiceList(const QStringList& items);
    QWidget* monthChooser(reports::MonthOf kind);
    void relistGuarded();

    Session& session;
    Settings& settings;
    TDmod& dm;
    QString optionsFile;
    QLineEdit* firstName = nullptr;
    QLineEdit* surname = nullptr;
    QComboBox* gender = nullptr;
    QComboBox* blood = nullptr;
    QLineEdit* card = nullptr;
    QLineEdit* registerNo = nullptr;
    QComboBox* age = nullptr;
    QComboBox* education = nullptr;
    QComboBox* military = nullptr;
    QComboBox* marital = nullptr;
    QComboBox* language = nullptr;
    QComboBox* licence = nullptr;
    QButtonGroup* sort = nullptr;
    std::array<QComboBox*, 2> months{};
    std::array<QComboBox*, 2> years{};
    personnel_ui::CodeListBoxes codes;
    QComboBox* grouping = nullptr;
    QTableView* grid = nullptr;
    personnel_ui::RowsModel* model = nullptr;
    QLabel* status = nullptr;
};
