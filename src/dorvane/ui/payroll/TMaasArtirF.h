#pragma once

#include "core/Settings.h"
#include "payroll/Raise.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;

// "Personel Maaş Zammı": a percentage on the salary of the employed persons chosen by the
// code lists, the card range and the hire date, with a preview of the new salaries.
class TMaasArtirF : public QDialog {
public:
    TMaasArtirF(TDmod& dm, Settings& settings, QWidget* parent = nullptr);

    payroll::RaiseSelection selection() const;
    int rate() const;

private:
    void applyRaise();
    void preview();

    TDmod& dm;
    Settings& settings;
    QCheckBox* hiredByTick = nullptr;
    QDateEdit* hiredBy = nullptr;
    QLineEdit* rateInput = nullptr;
    personnel_ui::CodeListBoxes codes;
    QLineEdit* cardFrom = nullptr;
    QLineEdit* cardTo = nullptr;
    QProgressBar* progress = nullptr;
};
