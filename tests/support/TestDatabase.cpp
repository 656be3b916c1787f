#include "support/TestDatabase.h"

#include "common/PasswordHash.h"
#include "db/DatabaseSetup.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Hashing costs a noticeable fraction of a second; one hash serves every test database.
const QString& adminHash() {
    static const QString hash = HashPassword(TestDatabase::kAdminPassword);
    return hash;
}

} // namespace

TestDatabase::TestDatabase() {
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    QDir(dir.path()).mkpath("Data");
    QDir(dir.path()).mkpath("Temp");
    qputenv("DORVANE_HOME", QFile::encodeName(dir.path()));
    file = dir.filePath("Data/Database.gdb");
    db::InitializeDatabase(file, adminHash());
    module.connect(file);
}

TestDatabase::~TestDatabase() {
    module.disconnect();
    qunsetenv("DORVANE_HOME");
}

QString SourcePath(const QString& relative) {
    return QDir(qEnvironmentVariable("DORVANE_SOURCE_DIR")).filePath(relative);
}
