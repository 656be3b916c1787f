#pragma once

#include "core/Session.h"
#include "core/Settings.h"
#include "db/TDmod.h"

#include <QHash>
#include <QMainWindow>
#include <QPrinter>
#include <QSet>

#include <array>
#include <functional>

class QLabel;
class QMenu;

// The main window: menus, tool bar, status panels and the session of one run.
//
// Every menu item is a QAction with an object name; the items whose windows exist are
// enabled through registerWindow() (see WindowRegistry.cpp), the others stay disabled.
class TAnaf : public QMainWindow {
    Q_OBJECT
public:
    TAnaf(TDmod& dm, Settings& settings, QWidget* parent = nullptr);
    ~TAnaf() override;

    Session& session() { return currentSession; }
    TDmod& database() { return dm; }
    Settings& settings() { return programSettings; }

    // Enables the action (with its tool button and key) and opens the window through
    // open() after the right check; right may be empty. Register each action once.
    void registerWindow(const QString& actionName, const QString& right,
                        std::function<void()> open);

    // Warns when the previous run did not end normally and marks this run as running;
    // the mark is cleared when the window is destroyed.
    void startRun();
    // First start (creates a missing local database), then the login window; on a login
    // the session begins, otherwise the program ends.
    void login();
    // The logged-in user's session: status panels, entry logged, ADMIN-only items.
    void beginSession(const QString& user);
    void refreshStatusPanels();

    static constexpr int kStatusPanelCount = 5;
    QString statusPanelText(int panel) const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildCentralPanel();
    void connectProgramItems();
    void onItem(const QString& actionName, std::function<void()> handler);
    void networkShare();
    void lockForRun(const QString& actionName);
    QAction* item(const QString& actionName) const;

    void printerSetup();
    void showOperatingSystemNote(const QString& setting);
    void backUpAtExit();

    TDmod& dm;
    Settings& programSettings;
    Session currentSession;
    QPrinter printer;
    QSet<QString> lockedActions;
    QHash<QString, QMetaObject::Connection> openers; // one window per menu item
    std::array<QLabel*, kStatusPanelCount> statusPanels{};
    QWidget* webPanel = nullptr;
    bool loginStarted = false;
    bool runStarted = false;
    bool backingUp = false;
    bool exitDone = false;
};
