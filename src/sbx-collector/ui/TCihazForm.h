#pragma once

#include "../TDataModul.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace sbx::ui {

// "Cihaz Ekle / Düzenle": edits one device row. A new device is added to the table only by
// "Kaydet ve Kapat"; "İptal" and closing the window leave the table and its file as they were.
class TCihazForm : public QDialog {
    Q_OBJECT
public:
    // row -1: a new device with the values "Cihaz Ekle" gives it.
    TCihazForm(TDataModul& dm, int row, QWidget* parent = nullptr);

    int savedRow() const { return row; }

private:
    void KaydetButonClick();
    void load(const QVariantMap& values);

    TDataModul& dm;
    int row;
    QSpinBox* number;
    QLineEdit* name;
    QSpinBox* machine;
    QComboBox* connection;
    QLineEdit* address;
    QSpinBox* port;
    QLineEdit* password;
    QComboBox* direction;
};

} // namespace sbx::ui
