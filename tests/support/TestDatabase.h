#pragma once

#include "db/TDmod.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh database with the full schema, reference data and the user ADMIN
// (password "admin") in a temporary folder that also serves as the program folder
// (DORVANE_HOME), so logs and markers land there too.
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
    TDmod module;
};

// The source tree (for fixtures), from DORVANE_SOURCE_DIR set by CTest.
QString SourcePath(const QString& relative);
