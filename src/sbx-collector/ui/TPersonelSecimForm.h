#pragma once

#include "../TDataModul.h"
#include "../TerminalControl.h"

#include <QDialog>

namespace sbx::ui {

// "Cihazdaki Personeller": the users of a connected device, of which the selected ones are
// copied into the personnel list.
class TPersonelSecimForm : public QDialog {
    Q_OBJECT
public:
    TPersonelSecimForm(TDataModul& dm, TerminalControl& control, int machine,
                       QWidget* parent = nullptr);

private:
    void KopyalaButonClick();

    TDataModul& dm;
    TerminalControl& control;
    int machine;
};

} // namespace sbx::ui
