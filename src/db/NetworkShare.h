#pragma once

#include "db/FirebirdEnvironment.h"

#include <QString>

#include <optional>

// One database shared on the office network.
//
// The desk that holds the data shares it: its private server (PrivateServer.h) then listens on
// a network address too, opens only that database (under the name kSharedDatabaseName), asks
// for wire encryption and takes SRP only; a database user of the suite's own (kSuiteUser, not
// SYSDBA) with the rights the programs need gets a generated password, which leaves the desk
// once, inside a connection code. Another desk connects with that code: its programs then open
// "address/port:dorvane" with the account kept in an owner-only file of its program folder.

namespace db {

inline constexpr const char* kSuiteUser = "DORVANE";
inline constexpr const char* kSharedDatabaseName = "dorvane";

struct ConnectionCode {
    QString address;
    int port = 0;
    QString password;
};
QString EncodeConnectionCode(const ConnectionCode& code);
// Nothing when the text is not a connection code of this suite.
std::optional<ConnectionCode> DecodeConnectionCode(const QString& text);

// "address/port:dorvane", as the programs of another desk name the shared database.
QString SharedDatabaseOn(const QString& address, int port);

struct ShareState {
    bool shared = false;
    QString address; // the address the server listens on besides loopback; empty: every one
    int port = 0;
    QString database;
};
ShareState SharedState(const QString& installation);

// Shares the database (a local file) of the installation on address (empty: every address of
// the machine) and port (0: the installation's own), restarting its server, and gives the
// connection code. Sharing again makes a new password: older codes stop working. Throws
// DbError with a Turkish message.
QString ShareDatabase(const QString& installation, const QString& database, const QString& address,
                      int port);
// Closes the share: the suite's user is removed and the server listens on loopback only again.
// False when nothing was shared.
bool UnshareDatabase(const QString& installation);

// On another desk: checks the code by opening the shared database with it, then keeps the
// account in the installation's owner-only file and returns the database name to write into
// [Database] Path. Throws DbError with a Turkish message (a wrong or old code, a server that is
// not reachable or does not answer).
QString ConnectWithCode(const QString& installation, const QString& codeText);

// The account kept for a database of the network ("address/port:dorvane") by ConnectWithCode,
// if this installation has one for it.
std::optional<DatabaseAccount> StoredNetworkAccount(const QString& database);
QString NetworkAccountFile(const QString& installation);

} // namespace db
