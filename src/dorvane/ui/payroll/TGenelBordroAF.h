#pragma once

#include "core/Settings.h"
#include "payroll/GeneralPayroll.h"
#include "payroll/PayrollReport.h"

#include <QDialog>

#include <map>

class PayrollFilterPage;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;

// "Genel Maaş Bordrosu Ayarları": the period's pay list of the selected persons with the chosen
// columns, previewed, printed or exported to a spreadsheet; its settings live in
// Data/Options.ini.
class TGenelBordroAF : public QDialog {
public:
    TGenelBordroAF(TDmod& dm, Settings& settings, QWidget* parent = nullptr);

    PayrollFilterPage* filterPage() const { return filters; }
    QTableWidget* fieldGrid() const { return grid; }
    // The report as the window's settings build it, with its input.
    payroll::PayrollRequest reportSpec() const;
    payroll::PayrollLayout layout() const;
    reports::ReportDefinition reportDefinition() const;
    void preview();
    void print();
    void exportTo(const QString& file);
    void saveSettings();

private:
    QWidget* buildOptionsPage();
    QWidget* buildPaperPage();
    QWidget* buildTitleGroup();
    void loadSettings();
    void showCatalogue();
    void readControls();
    void toggleCell(int row, int column);
    void run(bool preview);

    TDmod& dm;
    Settings& settings;
    QString options; // Data/Options.ini
    payroll::GeneralPayrollOptions values;
    payroll::PayrollCatalogue catalogue;
    payroll::SpecialReports special;

    PayrollFilterPage* filters = nullptr;
    QCheckBox* department = nullptr;
    QComboBox* reportType = nullptr;
    QListWidget* fixedList = nullptr;
    QListWidget* extraList = nullptr;
    QListWidget* paymentList = nullptr;
    QTableWidget* grid = nullptr;
    std::map<QString, QSpinBox*> widthBoxes;
    QSpinBox* fontSize = nullptr;
    QSpinBox* lineHeight = nullptr;
    QSpinBox* leftMargin = nullptr;
    QSpinBox* rightMargin = nullptr;
    QComboBox* paper = nullptr;
    QCheckBox* landscape = nullptr;
    QCheckBox* rowLines = nullptr;
    QCheckBox* columnLines = nullptr;
    QLineEdit* title = nullptr;
};
