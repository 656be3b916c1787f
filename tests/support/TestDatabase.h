#pragma once

#include "db/TDmod.h"
#include "support/PrivateServerScope.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A fresh database with the full schema, reference data and the user ADMIN
// (password "admin") in a temporary folder that also serves as the program folder
// (DORVANE_HOME), so logs and markers land there too. Opened with the embedded engine, or
// through the private server of that folder while a SharedTestDatabases lives.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    TDmod& dm() { return module; }
    QString path() const { return file; }
    QString folder() const { return dir.path(); }

    static constexpr const char* kAdminPassword = "admin";

private:
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<PrivateServerScope> server;
    TDmod module;
};

// Inserts one row of the given columns into a table, e.g. {{"PKNO", "00001"}, {"GECD", 5}};
// table and column names are the test's own and must be plain identifiers.
void InsertRow(TDmod& dm, const QString& table, const QVariantMap& columns);

// The source tree (for fixtures), from DORVANE_SOURCE_DIR set by CTest.
QString SourcePath(const QString& relative);
