#pragma once

#include "core/Session.h"
#include "core/Settings.h"
#include "terminals/TransactionImport.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// "Terminalden Gelen Bilgileri Aktar": imports the transaction file of a terminal type and
// shows the counters, the rejected lines and the progress of the run.
class Taktarf : public QDialog {
    Q_OBJECT
public:
    Taktarf(Session& session, Settings& settings, QWidget* parent = nullptr);

    // Fills the type list and chooses the default type.
    void reloadTypes();
    void chooseType(const QString& name);
    QString fileName() const;
    void setFileName(const QString& file);
    void runImport();
    QString counterText(int index) const;
    // Asks for another file when the named one is missing (a file dialog unless replaced).
    void setFileChooser(std::function<QString(QWidget* parent, const QString& current)> chooser) {
        chooseFile = std::move(chooser);
    }

    // Closing writes the tolerance back to the settings.
    void done(int result) override;

private:
    QWidget* buildHeader();
    QWidget* buildCounters();
    QLayout* buildButtons();
    void clearResults();
    void showResult(const terminals::ImportResult& result);
    void setRunning(bool on);
    void askForMissingFile();
    void startCollector();
    void openInEditor(const QString& file);
    void openTypesWindow();

    Session& session;
    Settings& settings;
    std::optional<terminals::TerminalType> type;
    bool stopRequested = false;
    bool running = false;
    std::function<QString(QWidget*, const QString&)> chooseFile;

    QComboBox* typeList = nullptr;
    QLineEdit* fileBox = nullptr;
    QLabel* loadedDate = nullptr;
    QLineEdit* toleranceBox = nullptr;
    std::array<QLabel*, 6> counters{};
    QProgressBar* progress = nullptr;
    QTableWidget* errors = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* settingsButton = nullptr;
};
