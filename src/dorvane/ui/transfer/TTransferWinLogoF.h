#pragma once

#include "transfer/LogoTransfer.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTableWidget;

// "Bordro Transfer Modülü (Logo Windows)": the wage rows of one period for the chosen persons,
// written as the Logo accounting package's timesheet transfer file. The item grid, the time
// format and the file name are kept in Transfer/LogoWin.ini.
class TTransferWinLogoF : public QDialog {
public:
    explicit TTransferWinLogoF(TDmod& dm, QWidget* parent = nullptr);

    QList<transfer::TransferItem> items() const;
    transfer::TransferScreen screen() const;
    transfer::TransferFilter filter() const;
    // Writes the file named in the file box, asking for one when the box is empty; false
    // when no file was chosen or after an error was shown.
    bool runTransfer();
    // Replaces the save dialog that asks for the file (tests).
    void setFileAsker(std::function<QString(QWidget* parent)> asker) {
        askFileName = std::move(asker);
    }

private:
    QWidget* buildFileBox();
    QWidget* buildFilterBox();
    QWidget* buildTimeBox();
    QTableWidget* buildItemGrid();
    QWidget* cardInput(QLineEdit*& input, QWidget* parent);
    void showSettings();
    bool chooseFile();
    void reportWritten(int persons);
    void saveSettings();
    void toggleTick(int row, int column);

    TDmod& dm;
    std::function<QString(QWidget* parent)> askFileName;
    QList<transfer::TransferItem> itemRows;
    QLineEdit* fileBox = nullptr;
    QLineEdit* cardFrom = nullptr;
    QLineEdit* cardTo = nullptr;
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    personnel_ui::CodeListBoxes codes;
    QRadioButton* classic = nullptr;
    QRadioButton* decimal = nullptr;
    QLineEdit* numberFormat = nullptr;
    QTableWidget* grid = nullptr;
    QProgressBar* progress = nullptr;
};
