#include "db/FirebirdEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <unistd.h>

namespace db {

namespace {

const char* const kSystemRoots[] = {"/usr/lib/x86_64-linux-gnu/firebird/3.0",
                                    "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                                    "/usr/lib/firebird/3.0", "/opt/firebird"};

const QByteArray kConfig = "# Written by Dorvane: several processes share an embedded database.\n"
                           "ServerMode = SuperClassic\n"
                           "DefaultDbCachePages = 2048\n";

QString systemRoot() {
    for (const char* root : kSystemRoots)
        if (QFileInfo::exists(QString::fromLatin1(root) + "/plugins"))
            return QString::fromLatin1(root);
    return QString();
}

// The engine refuses a symlinked character-set library, so that one file is copied.
bool buildRoot(const QString& from, const QString& to) {
    QDir().mkpath(to + "/intl");
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (name == "firebird.conf" || name == "intl")
            continue;
        QFile::link(entry.absoluteFilePath(), to + "/" + name);
    }
    for (const QFileInfo& entry : QDir(from + "/intl").entryInfoList(QDir::Files)) {
        if (!QFile::copy(entry.absoluteFilePath(), to + "/intl/" + entry.fileName()))
            return false;
    }
    QFile conf(to + "/firebird.conf");
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    return conf.write(kConfig) == kConfig.size();
}

bool rootIsReady(const QString& root) {
    QFile conf(root + "/firebird.conf");
    return conf.open(QIODevice::ReadOnly) && conf.readAll() == kConfig &&
           QFileInfo(root + "/intl/libfbintl.so").isFile();
}

QString applicationRoot() {
    const QString root =
        QDir::tempPath() + QStringLiteral("/dorvane-firebird-%1").arg(qulonglong(getuid()));
    if (rootIsReady(root))
        return root;
    const QString system = systemRoot();
    if (system.isEmpty())
        return QString();
    // Built aside and renamed, so that two processes starting at once never see half a root.
    const QString staging = root + "." + QUuid::createUuid().toString(QUuid::Id128);
    if (buildRoot(system, staging) && (QDir().rename(staging, root) || rootIsReady(root))) {
        QDir(staging).removeRecursively();
        return root;
    }
    QDir(staging).removeRecursively();
    return QString();
}

QString lockFolder() {
    // One folder for every process of the suite on this machine, so that all of them
    // coordinate their access to a shared database file.
    const QString folder = QDir::tempPath() + QStringLiteral("/dorvane-firebird-lock");
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    }
    return folder;
}

} // namespace

void PrepareFirebirdEnvironment() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString root = applicationRoot();
    if (!root.isEmpty())
        qputenv("FIREBIRD", QFile::encodeName(root));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder()));
}

DatabaseAccount DatabaseAccountSettings() {
    DatabaseAccount account;
    account.user = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    account.password = qEnvironmentVariable("ISC_PASSWORD");
    return account;
}

} // namespace db
