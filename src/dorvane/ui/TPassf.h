#pragma once

#include "core/Settings.h"
#include "db/TDmod.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The login window. Accepted when a user has logged in (loggedInUser() is his stored
// name); rejected when the user gives up, which ends the program.
class TPassf : public QDialog {
    Q_OBJECT
public:
    TPassf(TDmod& dm, Settings& settings, QWidget* parent = nullptr);

    QString loggedInUser() const { return user; }

private:
    void buildControls();
    void tamamClick();
    void iptalClick();
    bool connectDatabase();

    TDmod& dm;
    Settings& settings;
    QString user;
    QLineEdit* userBox = nullptr;
    QLineEdit* passwordBox = nullptr;
    QPushButton* okButton = nullptr;
};
