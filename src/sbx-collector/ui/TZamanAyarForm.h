#pragma once

#include "../TerminalControl.h"

#include <QDialog>

class QLineEdit;
class QLabel;
class QTimer;

namespace sbx::ui {

// "Tarih / Saat Ayarla": the device clock beside the computer's, and setting the one to the
// other.
class TZamanAyarForm : public QDialog {
    Q_OBJECT
public:
    TZamanAyarForm(TerminalControl& control, int machine, QWidget* parent = nullptr);

private:
    void showDeviceClock();
    void tick();
    void KaydetButonClick();

    TerminalControl& control;
    int machine;
    QLineEdit* deviceClock;
    QLabel* computerClock;
    QTimer* timer;
};

} // namespace sbx::ui
