#pragma once

#include <QString>

namespace db {

// How this process opens local database files (a path, not "server:path").
//
// Every program of the suite calls PrepareFirebirdEnvironment(its program folder) first in
// main(): local files are then opened through the private server of that installation, which
// the first program starts when it is not answering, so that a killed program never blocks the
// others. A process that never calls it (a test or benchmark working alone on its temporary
// database) opens local files with the embedded engine, the engine root being that of the
// folder of its executable. Either way the engine root and lock folder belong to the
// installation and the user (see PrivateServer.h); nothing outside TDmod knows which
// connection it has.
// Without a folder: DORVANE_HOME when set, else the folder of the executable (the programs of
// the suite are installed side by side and hand DORVANE_HOME to the programs they start).
void PrepareFirebirdEnvironment(const QString& installationFolder = QString());

// From now on local files go through the private server of that installation; an empty
// folder switches back to the embedded engine. Only for processes that work with several
// installations (tests); a program calls PrepareFirebirdEnvironment once.
void OpenLocalDatabasesThrough(const QString& installationFolder);
// The installation whose private server opens local files; empty: the embedded engine.
QString LocalServerInstallation();

// The installation whose engine root this process uses (for its engine log).
QString EngineInstallation();

// Sets FIREBIRD and FIREBIRD_LOCK for the engine before the client library starts; called
// by the library itself. Throws DbError when the engine folder is not safe to use.
void EnsureEngineEnvironment();

// The account for a named Firebird server ("server:path"): ISC_USER (default SYSDBA) and
// ISC_PASSWORD from the environment. The embedded engine needs no password; the private
// server has its own (PrivateServer).
struct DatabaseAccount {
    QString user;
    QString password;
};
DatabaseAccount DatabaseAccountSettings();

} // namespace db
