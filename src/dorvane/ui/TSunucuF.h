#pragma once

#include "core/Settings.h"
#include "db/TDmod.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The administrator's window for the office network: shares the database of this desk with
// the other desks (the connection code is shown once) or closes the share. The server of the
// installation restarts; the program's own connection is opened again afterwards.
class TSunucuF : public QDialog {
    Q_OBJECT
public:
    TSunucuF(TDmod& dm, Settings& settings, QWidget* parent = nullptr);

private:
    void paylasClick();
    void kapatClick();
    void showState();
    void reconnect();

    TDmod& dm;
    Settings& settings;
    QLabel* stateLabel = nullptr;
    QLineEdit* addressBox = nullptr;
    QLineEdit* portBox = nullptr;
    QPlainTextEdit* codeBox = nullptr;
};
