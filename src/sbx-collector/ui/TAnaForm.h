#pragma once

#include "../TDataModul.h"
#include "../TerminalControl.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace sbx::ui {

class MemTableModel;

// The main window: the transfer, the device list and the settings on three tabs.
class TAnaForm : public QWidget {
    Q_OBJECT
public:
    explicit TAnaForm(TDataModul& dm, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* transferTab();
    QWidget* devicesTab();
    QWidget* settingsTab();
    void FormCreate();

    void AktarButonClick();
    void CihazEkleButonClick();
    void CihazDuzenleButonClick();
    void CihazSilButonClick();
    void v_IsaretPropertiesChange();
    void TestButonClick();
    void YetkiliSilButonClick();
    void YedekSilButonClick();
    void TarihSaatButonClick();
    void DegistirButonClick();
    void AdresKaydetButonClick();
    void PersonelButonClick();

    int currentDevice() const;
    void selectDevice(int row);
    void saveDevices();
    // Connects to the current device for a maintenance operation; false (after the message,
    // when one is due) when there is nothing to work on.
    bool connectCurrentForMaintenance();
    bool readBackupDates(QDate* from, QDate* to);

    TDataModul& dm;
    TerminalControl control;
    MemTableModel* transferModel;
    MemTableModel* deviceModel;
    QTabWidget* tabs;
    QTableView* transferGrid;
    QTableView* deviceGrid;
    QLineEdit* AdresEdit;
    QPushButton* AdresKaydetButon;
    QCheckBox* KayitSilbox;
    QCheckBox* YedekBox;
    QWidget* dateRange;
    QLineEdit* TarihindenEdit;
    QLineEdit* TarihineEdit;
};

} // namespace sbx::ui
