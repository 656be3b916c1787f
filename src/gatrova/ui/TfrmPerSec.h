#pragma once

#include "db/TDmod.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

// "Personel Seçimi": picks a person; the card number (at most 5 characters) or nothing.
class TfrmPerSec : public QDialog {
public:
    explicit TfrmPerSec(TDmod& dm, QWidget* parent = nullptr);

    void reload();
    QString card() const { return chosen; }

    static QString Pick(TDmod& dm, QWidget* parent); // empty when cancelled

private:
    void choose();

    TDmod& dm;
    db::Rows rows;
    QString chosen;
    QLineEdit* name;
    QComboBox* order;
    QTableWidget* list;
};

// A card number edit with a button that opens the picker; the edit is returned in *edit.
QWidget* CardPickerRow(TDmod& dm, QWidget* parent, const char* objectName, QLineEdit** edit);
