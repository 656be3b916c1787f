#include "support/TestDatabase.h"

#include "common/PasswordHash.h"
#include "db/DatabaseSetup.h"

#include <QDir>
#include <QStringList>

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
    if (SharedTestDatabases::active())
        server = std::make_unique<PrivateServerScope>(dir.path());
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

void InsertRow(TDmod& dm, const QString& table, const QVariantMap& columns) {
    QStringList names, marks;
    db::Params values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        if (!db::isPlainIdentifier(it.key()))
            throw std::runtime_error("bad column name");
        names << it.key();
        marks << "?";
        values << it.value();
    }
    if (!db::isPlainIdentifier(table))
        throw std::runtime_error("bad table name");
    dm.exec("insert into " + table + " (" + names.join(", ") + ") values (" + marks.join(", ") +
                ")",
            values);
}
