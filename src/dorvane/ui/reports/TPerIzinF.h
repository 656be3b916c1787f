#pragma once

#include "personnel/Leaves.h"
#include "reports/Expression.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class Settings;

// "İzinli Personel Rapor Ayarları": the leaves of a date range per person or per day.
class TPerIzinF : public QDialog {
public:
    TPerIzinF(TDmod& dm, Settings& settings, QWidget* parent = nullptr);

    personnel::LeaveReportSettings reportSettings() const;
    reports::ReportInput reportInput() const;
    QString templateName() const; // "Kisisel_Izin.frf" or "Izin_Genel.frf"

    QDateEdit* startInput() const { return start; }
    QDateEdit* endInput() const { return end; }
    QButtonGroup* reportKind() const { return kind; }

private:
    void run(bool print);

    TDmod& dm;
    Settings& settings;
    personnel_ui::CodeListBoxes codes;
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QLineEdit* cardFrom = nullptr;
    QLineEdit* cardTo = nullptr;
    QComboBox* duration = nullptr;
    QComboBox* pay = nullptr;
    QComboBox* excuse = nullptr;
    QButtonGroup* kind = nullptr;
};
