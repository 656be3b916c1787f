#pragma once

#include "gatrova/engine/TerminalLayouts.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "Terminal Aktarım Ayarları": the terminal file layouts.
class TfrmTermAyar : public QDialog {
public:
    TfrmTermAyar(TDmod& dm, QWidget* parent = nullptr);

    void reload();
    void newOrCancel(); // "Y&eni" / "İ&ptal"
    void save();        // "K&aydet": a new layout
    void change();      // "&Değistir": the current layout
    void remove();
    void removeAll();

private:
    void showCurrent();
    void clearEdits();
    void setEditing(bool on);
    gatrova::TerminalLayout layoutFromEdits() const;
    bool checkName();
    const gatrova::TerminalLayout* current() const;

    gatrova::TerminalLayouts store;
    std::vector<gatrova::TerminalLayout> layouts;
    bool editing = false;
    QTableWidget* list;
    QTableWidget* fields;
    QLineEdit *name, *program, *transferFile, *entryKey, *exitKey;
    QSpinBox* tolerance;
    QPushButton *newButton, *saveButton, *changeButton, *removeButton, *removeAllButton;
};
