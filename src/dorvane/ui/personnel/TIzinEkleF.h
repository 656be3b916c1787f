#pragma once

#include "db/TDmod.h"

#include <QDialog>

class LeaveInputs;
class PersonSelectionPanel;
class QProgressBar;

// "Personel İzin Girişi": one leave for many persons and days.
class TIzinEkleF : public QDialog {
public:
    explicit TIzinEkleF(TDmod& dm, QWidget* parent = nullptr);

    // Opened for one person: that person is chosen and the lists are locked.
    void chooseOnly(const QString& card, const QString& name);

private:
    void addLeaves();

    TDmod& dm;
    PersonSelectionPanel* panel = nullptr;
    LeaveInputs* inputs = nullptr;
    QProgressBar* progress = nullptr;
    bool running = false;
    bool stopRequested = false;
};
