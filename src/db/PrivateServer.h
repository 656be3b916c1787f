#pragma once

#include <QString>

namespace db {

// The engine folder of one installation for the current user:
// <installation>/Temp/firebird-<uid>/ holding the engine root (root/, with the lock folder
// root/lock and the server's own security database), the generated SYSDBA password and the
// pid of the private server. Inside the installation, so a second installation has its own
// folder, server, port and password; per user, so nobody else's files are ever used.
class EngineFolder {
public:
    QString folder;
    int port = 0; // the port of the private server (RemoteServicePort)
    // Set while the installation shares a database on the network (NetworkShare.h): the
    // address the server listens on ("": every one) and the database it then opens alone.
    bool shared = false;
    QString sharedAddress;
    QString sharedDatabase;

    QString root() const { return folder + QStringLiteral("/root"); }
    QString lockFolder() const { return root() + QStringLiteral("/lock"); }
    QString securityDatabase() const { return root() + QStringLiteral("/security3.fdb"); }
    QString passwordFile() const { return folder + QStringLiteral("/sysdba.password"); }
    QString pidFile() const { return folder + QStringLiteral("/server.pid"); }
    QString startLockFile() const { return folder + QStringLiteral("/server.lock"); }
    QString configFile() const { return root() + QStringLiteral("/firebird.conf"); }
    QString databasesFile() const { return root() + QStringLiteral("/databases.conf"); }
    QString shareFile() const { return folder + QStringLiteral("/share"); }
    // The address this machine's programs reach the server on.
    QString localAddress() const;
};

// 24 letters and digits from the system's random source.
QString GeneratedPassword();

// An address a server can listen on: an IPv4 or IPv6 address; empty: every address.
bool IsListenAddress(const QString& address);

// Writes the share of the installation (shared false: none) into its engine folder; the
// server takes it at its next start.
void WriteShare(const QString& installationFolder, const EngineFolder& share);

// Builds the engine folder of the installation when it is missing, then checks it before use:
// every folder and file ours, not writable by anybody else, no symbolic link except the two
// that point into the system's Firebird. Throws DbError with a Turkish message when a check
// fails, and never uses such a folder.
EngineFolder PrepareEngineFolder(const QString& installationFolder);

// The private Firebird server of an installation: /usr/sbin/firebird (package
// firebird3.0-server) in ServerMode Super from the installation's engine root, listening on
// 127.0.0.1 only (or the address of a share), with SRP and the generated SYSDBA password. It is
// started detached, outlives the program that started it, and runs until "dorvane-cli server stop".
class PrivateServer {
public:
    explicit PrivateServer(const QString& installationFolder); // checks the folder; may throw

    struct State {
        bool running = false; // its process runs and listens
        bool answers = false; // and it answers (a stopped or frozen process does not)
        qint64 pid = 0;
        int port = 0;
    };
    State state() const;

    // Starts the server unless it is answering, then waits until it answers. Throws DbError
    // with a Turkish message when it cannot (port taken, server missing, no answer).
    void ensureRunning();
    // Stops the server; false when it was not running.
    bool stop();

    QString attachAddress(const QString& databaseFile) const;
    // The database as the server names it: the shared one by its alias, any other by its path
    // (which a sharing server refuses).
    QString databaseName(const QString& databaseFile) const;
    QString serviceAddress() const;
    QString password() const;
    const EngineFolder& engineFolder() const { return folder; }

private:
    qint64 serverPid() const;
    bool answering(qint64 pid) const;
    void prepareSecurityDatabase() const;
    qint64 launch() const;
    void waitUntilAnswering(qint64 pid) const;

    EngineFolder folder;
};

} // namespace db
