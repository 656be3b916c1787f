#include "support/PrivateServerScope.h"

#include "db/FirebirdEnvironment.h"
#include "db/PrivateServer.h"
#include "db/TDmod.h"

#include <cstdio>

namespace {

bool sharedDatabases = false;

} // namespace

PrivateServerScope::PrivateServerScope(const QString& folder) : installation(folder) {
    db::OpenLocalDatabasesThrough(folder);
}

PrivateServerScope::~PrivateServerScope() {
    db::OpenLocalDatabasesThrough(QString());
    try {
        db::PrivateServer(installation).stop();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "private server not stopped: %s\n", e.what());
    }
}

SharedTestDatabases::SharedTestDatabases() {
    sharedDatabases = true;
}

SharedTestDatabases::~SharedTestDatabases() {
    sharedDatabases = false;
}

bool SharedTestDatabases::active() {
    return sharedDatabases;
}
