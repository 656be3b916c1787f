#pragma once

#include "zk-collector/CollectorControl.h"
#include "zk-collector/LogTransfer.h"
#include "zk-collector/TerminalStore.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class Tfrmyeni;

// The main window: device list, connection, single and bulk transfer, clocks, administrators,
// USB conversion, the two tick boxes and the enrollment and port windows.
class Tfrmgiris : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmgiris(const QString& programFolder, QWidget* parent = nullptr);
    ~Tfrmgiris() override;

    // Shows the start-up note about Data.db (call once the window is shown).
    void showStartupNote();
    zk::CollectorControl& terminalControl() { return control; }

private:
    void buildControls();
    void refreshList();
    bool selectedRow(zk::TerminalRow& row);
    void setConnectionButtons(bool enabled);
    void showDisconnected();
    void failed(const QString& what);

    void addDevice();
    void editDevice();
    void deleteDevice();
    void toggleConnection();
    void transferSingle();
    void transferAll();
    void cancelBulk();
    void readClock();
    void setClock();
    void removeAdmins();
    void openEnrollment();
    void convertUsb();
    void saveOptions();
    void openPortDialog();

    zk::CollectorOptions currentOptions() const;
    zk::OutputFiles outputFiles() const;
    zk::TransferObserver transferObserver(QPlainTextEdit* log);
    void flushLines();
    void showCount(qsizetype lines);

    QString folder;
    zk::TerminalStore store;
    zk::CollectorControl control;
    QString startupNote;
    bool connected = false;
    int machine = 0;
    QString deviceType;
    zk::TerminalRow connectedRow;
    bool running = false;
    QStringList pendingLines;
    int progressCount = 0;

    QTableWidget* grid;
    QTabWidget* tabs;
    QPushButton* connectButton;  // BitBtn4
    QPushButton* transferButton; // BitBtn5
    QPushButton* bulkButton;     // BitBtn11
    QPushButton* cancelButton;   // BitBtn12
    QPushButton* readClockButton;
    QPushButton* setClockButton;
    QPushButton* adminButton;
    QPushButton* enrollButton;
    QProgressBar* progress;
    QPlainTextEdit* lines;   // Memo1
    QPlainTextEdit* bulkLog; // Memo2
    QLabel* counter;
    QCheckBox* secondFile;
    QCheckBox* clearAfterRead;
    Tfrmyeni* editor;
};
