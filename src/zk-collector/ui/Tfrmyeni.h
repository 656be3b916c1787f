#pragma once

#include "zk-collector/TerminalStore.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;

// Device editor "Terminal Ekle-Değiştir", one window reused for adding and editing: the edits
// keep what they last held between uses.
class Tfrmyeni : public QDialog {
    Q_OBJECT
public:
    Tfrmyeni(zk::TerminalStore& store, QWidget* parent = nullptr);

    void startAdd();
    void startEdit(const zk::TerminalRow& row);
    // The row as the edits hold it (trimmed texts).
    zk::TerminalRow values() const;

private:
    void connectionTypeChanged(int index);
    void save();

    zk::TerminalStore& store;
    bool editing = false;
    int editedId = 0;
    QLineEdit* name;
    QLineEdit* number;
    QLineEdit* key;
    QComboBox* connection;
    QComboBox* deviceType;
    QGroupBox* serialGroup;
    QLineEdit* comPort;
    QLineEdit* baud;
    QGroupBox* networkGroup;
    QLineEdit* ip;
    QLineEdit* tcpPort;
};
