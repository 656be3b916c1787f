#pragma once

#include "zk-collector/TerminalControl.h"

#include <QDialog>

class QLineEdit;

// "TCP Port Ayarla": reads and writes the connected device's TCPPort and UDPPort options.
class TfrmPortAyarla : public QDialog {
    Q_OBJECT
public:
    // `previousPort` is the device row's NetPort for a network device, else empty.
    TfrmPortAyarla(zk::TerminalControl& control, int machine, const QString& previousPort,
                   QWidget* parent = nullptr);

private:
    void readPorts();
    void writePorts();

    zk::TerminalControl& control;
    int machine;
    QLineEdit* previous;
    QLineEdit* next;
};
