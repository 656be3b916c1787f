#pragma once

// Inside the db library only: bounded waits on connections to a database server.
//
// The client library has no read timeout: a call on a connection whose link was cut, or whose
// server is frozen, waits for ever. Each connection's socket, found among the process's own
// descriptors by the server's address, gets keepalive and a user timeout (a cut link ends it),
// and a watch thread looks at every watched socket once a second: when a call has waited for an
// answer for a while, it asks the server on a connection of its own whether it answers at all,
// and when it does not, shuts the socket down. The waiting call then fails with a network error
// (EngineError: "Sunucu ile bağlantı koptu …") and the server rolls back the connection's work.

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace db {

struct ServerAddress {
    QByteArray host;
    int port = 3050;
};

// The server of an attach or service string ("inet://host:port/…", "host/port:…", "host:…");
// nothing for a local file.
std::optional<ServerAddress> ServerOf(const QByteArray& attachText);

// Whether a server answers at that address within the time: a connection is made and a packet
// the server cannot take is sent; a server that runs closes the connection at once, a frozen
// one or a cut link stays silent.
bool ServerAnswers(const ServerAddress& server, int milliseconds);

// The socket descriptors of this process (descriptor and inode).
using SocketSet = std::set<std::pair<int, unsigned long>>;
SocketSet OwnSockets();

// Attaches to a server are made one at a time, so that the socket a connection made is the
// one that was not there before.
std::mutex& AttachMutex();

// Watches the socket to server that appeared since before, for as long as it lives; nothing
// when no such socket is found (the connection then works unwatched).
class WatchedSocket {
public:
    static std::unique_ptr<WatchedSocket> Find(const ServerAddress& server,
                                               const SocketSet& before);
    ~WatchedSocket();
    WatchedSocket(const WatchedSocket&) = delete;
    WatchedSocket& operator=(const WatchedSocket&) = delete;

private:
    explicit WatchedSocket(int id) : id(id) {}
    int id;
};

// While an attach to server runs: its sockets (those not in before) are shut down as a watched
// socket's would be when the attach has waited too long and the server does not answer.
class PendingAttach {
public:
    PendingAttach(const ServerAddress& server, const SocketSet& before);
    ~PendingAttach();
    PendingAttach(const PendingAttach&) = delete;
    PendingAttach& operator=(const PendingAttach&) = delete;

private:
    int id;
};

// The limits (seconds): a call that has waited this long makes the watch ask the server;
// a server that does not answer within kProbeSeconds is taken as gone.
constexpr int kSilenceBeforeProbeSeconds = 10;
constexpr int kProbeSeconds = 5;

} // namespace db
