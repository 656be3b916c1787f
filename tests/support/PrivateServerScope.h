#pragma once

#include <QString>

// Local databases this test process opens go through the private server of the installation
// in folder, as the programs' do; when the scope ends, on every path, the server is stopped and
// the process goes back to the embedded engine.
class PrivateServerScope {
public:
    explicit PrivateServerScope(const QString& folder);
    ~PrivateServerScope();
    PrivateServerScope(const PrivateServerScope&) = delete;
    PrivateServerScope& operator=(const PrivateServerScope&) = delete;

private:
    QString installation;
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
