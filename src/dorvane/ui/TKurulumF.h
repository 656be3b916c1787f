#pragma once

#include "core/Settings.h"

#include <QDialog>

class QLineEdit;

// First start: the configured database is a local file that does not exist yet. Asks for
// the ADMIN password twice and creates the database with it, or connects to the database an
// office server shares (its connection code).
class TKurulumF : public QDialog {
    Q_OBJECT
public:
    explicit TKurulumF(Settings& settings, QWidget* parent = nullptr);

    // True when the configured database is a local file that is missing.
    static bool needed(const Settings& settings);

private:
    void olusturClick();
    void agBaglanClick();

    Settings& settings;
    QLineEdit* passwordBox = nullptr;
    QLineEdit* confirmationBox = nullptr;
};
