#pragma once

#include "core/Settings.h"
#include "payroll/EarningReport.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
namespace payroll_ui {
class KindBox;
}

// "Ek Kesinti ve Kazanç Raporu Ayarları": the extra earnings report by date range, code lists,
// kind and card range, previewed, printed or written to a spreadsheet file.
class TAvansRAF : public QDialog {
public:
    TAvansRAF(TDmod& dm, Settings& settings, QWidget* parent = nullptr);

    payroll::EarningReportSettings reportSettings() const;
    // Writes the workbook to the file; false when it cannot be written.
    bool exportTo(const QString& fileName);

private:
    void report(bool print);
    void exportFile();

    TDmod& dm;
    Settings& settings;
    personnel_ui::CodeListBoxes codes;
    payroll_ui::KindBox* kind = nullptr;
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QLineEdit* cardFrom = nullptr;
    QLineEdit* cardTo = nullptr;
};
