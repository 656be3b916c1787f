#pragma once

#include <QString>

// Local databases this test process opens go through the private server of the installation
// in folder, as the programs' do; when the scope ends, the server is stopped and the process
// goes back to the embedded engine. Should the test process die first (a crash, a CTest
// timeout), a watchdog process stops the server, so that no run leaves one behind.
class PrivateServerScope {
public:
    explicit PrivateServerScope(const QString& folder);
    ~PrivateServerScope();
    PrivateServerScope(const PrivateServerScope&) = delete;
    PrivateServerScope& operator=(const PrivateServerScope&) = delete;

private:
    QString installation;
    int watchdogPipe = -1;
    qint64 watchdog = 0;
};

// While one lives, every TestDatabase made goes through the private server of its own folder:
// for tests in which another process (dorvane-cli, a helper) opens the same database.
class SharedTestDatabases {
public:
    SharedTestDatabases();
    ~SharedTestDatabases();
    SharedTestDatabases(const SharedTestDatabases&) = delete;
    SharedTestDatabases& operator=(const SharedTestDatabases&) = delete;

    static bool active();
};
