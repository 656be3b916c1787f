#include "db/FirebirdEnvironment.h"

#include "db/PrivateServer.h"
#include "db/TDmod.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace db {

namespace {

struct EngineEnvironment {
    std::mutex mutex;
    QString processInstallation; // whose engine root this process uses
    QString localServer;         // whose private server opens local files; empty: embedded
    bool prepared = false;
};

EngineEnvironment& environment() {
    static EngineEnvironment e;
    return e;
}

QString executableFolder() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The client library reads both variables once, when it starts.
void pointEngineAt(const QString& installation) {
    const EngineFolder folder = PrepareEngineFolder(installation);
    qputenv("FIREBIRD", QFile::encodeName(folder.root()));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder.lockFolder()));
}

QString defaultInstallation() {
    const QString home = qEnvironmentVariable("DORVANE_HOME");
    return home.isEmpty() ? executableFolder() : QFileInfo(home).absoluteFilePath();
}

} // namespace

void PrepareFirebirdEnvironment(const QString& folder) {
    const QString installationFolder = folder.isEmpty() ? defaultInstallation() : folder;
    EngineEnvironment& e = environment();
    std::lock_guard lock(e.mutex);
    e.localServer = installationFolder;
    if (e.prepared)
        return;
    e.processInstallation = installationFolder;
    pointEngineAt(installationFolder);
    e.prepared = true;
}

void OpenLocalDatabasesThrough(const QString& installationFolder) {
    EngineEnvironment& e = environment();
    std::lock_guard lock(e.mutex);
    e.localServer = installationFolder;
}

QString LocalServerInstallation() {
    EngineEnvironment& e = environment();
    std::lock_guard lock(e.mutex);
    return e.localServer;
}

QString EngineInstallation() {
    EngineEnvironment& e = environment();
    std::lock_guard lock(e.mutex);
    return e.processInstallation.isEmpty() ? executableFolder() : e.processInstallation;
}

void EnsureEngineEnvironment() {
    EngineEnvironment& e = environment();
    std::lock_guard lock(e.mutex);
    if (e.prepared)
        return;
    if (e.processInstallation.isEmpty())
        e.processInstallation = executableFolder();
    pointEngineAt(e.processInstallation);
    e.prepared = true;
}

DatabaseAccount DatabaseAccountSettings() {
    DatabaseAccount account;
    account.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    account.password = qEnvironmentVariable("ISC_PASSWORD");
    return account;
}

} // namespace db
