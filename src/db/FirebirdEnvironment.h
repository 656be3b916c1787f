#pragma once

#include <QString>

namespace db {

// Points the client library at an application-owned engine root whose firebird.conf
// lets several processes share one embedded database, and at a lock folder that every
// process of the suite uses. Must run before the first attach; later calls do nothing.
void PrepareFirebirdEnvironment();

// The account the program connects with: ISC_USER (default SYSDBA) and ISC_PASSWORD from
// the environment. The embedded engine needs no password; a server does.
struct DatabaseAccount {
    QString user;
    QString password;
};
DatabaseAccount DatabaseAccountSettings();

} // namespace db
