#pragma once

#include "../TDataModul.h"
#include "../TerminalControl.h"

#include <QDialog>

class QTableView;

namespace sbx::ui {

class MemTableModel;

extern const QStringList kAuthorityNames;  // Yetki 0..3
extern const QStringList kPermissionNames; // IzinDurum 0..1

// Adds the pop-up menu "Tümünü Seç", "Tümünü Kaldır", "Diğerlerini Seç" to a grid over a
// table with a Secim field.
void AddSelectionMenu(QTableView* grid, MemTable& table);

// "Personel Kayıtları": the local personnel list, its upload to a device and its download
// from one.
class TPersonelForm : public QDialog {
    Q_OBJECT
public:
    explicit TPersonelForm(TDataModul& dm, QWidget* parent = nullptr);

private:
    void KaydetButonClick();
    void GonderButonClick();
    void AlButonClick();
    void EkleButonClick();
    void SilButonClick();
    // Shows the device picker; the chosen device's row, or -1.
    int pickDevice(const QString& caption);

    TDataModul& dm;
    TerminalControl control;
    MemTableModel* model;
    QTableView* grid;
};

} // namespace sbx::ui
