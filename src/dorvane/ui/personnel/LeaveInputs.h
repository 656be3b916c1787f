#pragma once

#include "personnel/Leaves.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;

// The inputs a leave is typed into, shared by the bulk entry and the correction window.
class LeaveInputs : public QWidget {
public:
    struct Captions {
        QString date;
        QString field;
        bool withEndDate = true;
        bool withAutomaticExit = false;
    };
    LeaveInputs(TDmod& dm, const Captions& captions, QWidget* parent = nullptr);

    personnel::Leave leave();
    void showLeave(const personnel::Leave& leave);
    // Puts the cursor into the input a failed check is about.
    void focusOn(personnel::LeaveCheck check);

private:
    void kindChanged();

    TDmod& dm;
    QDateEdit* startDate = nullptr;
    QDateEdit* endDate = nullptr;
    QButtonGroup* kind = nullptr;
    QLineEdit* startTime = nullptr;
    QLineEdit* endTime = nullptr;
    QLineEdit* duration = nullptr;
    QComboBox* field = nullptr;
    QComboBox* excuse = nullptr;
    QButtonGroup* pay = nullptr;
    QCheckBox* automaticExit = nullptr;
};
