#include "db/ConnectionWatch.h"

#include <QDir>
#include <QElapsedTimer>

#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace db {

namespace {

constexpr int kKeepIdleSeconds = 10;
constexpr int kKeepIntervalSeconds = 5;
constexpr int kKeepCount = 3;
constexpr unsigned kUserTimeoutMs = 25000;

std::optional<int> portNumber(const QByteArray& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port > 0 && port < 65536 ? std::optional<int>(port) : std::nullopt;
}

// "host", "host:port", "[v6]" or "[v6]:port".
std::optional<ServerAddress> hostAndPort(const QByteArray& text, char portSeparator) {
    ServerAddress a;
    QByteArray host = text;
    const qsizetype bracket = text.lastIndexOf(']');
    const qsizetype sep = text.lastIndexOf(portSeparator);
    if (sep > bracket) {
        const std::optional<int> port = portNumber(text.mid(sep + 1));
        if (!port)
            return std::nullopt;
        a.port = *port;
        host = text.left(sep);
    }
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return std::nullopt;
    a.host = host;
    return a;
}

struct AddressList {
    addrinfo* list = nullptr;
    AddressList(const ServerAddress& server) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        const QByteArray port = QByteArray::number(server.port);
        if (::getaddrinfo(server.host.constData(), port.constData(), &hints, &list) != 0)
            list = nullptr;
    }
    ~AddressList() {
        if (list)
            ::freeaddrinfo(list);
    }
    AddressList(const AddressList&) = delete;
    AddressList& operator=(const AddressList&) = delete;
};

bool waitFor(int fd, short events, int milliseconds) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, milliseconds) > 0;
}

bool answersAt(const addrinfo* a, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    const int fd = ::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answered = false;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ||
        (errno == EINPROGRESS && waitFor(fd, POLLOUT, milliseconds))) {
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
        const unsigned char junk[16] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
        const int left = milliseconds - int(timer.elapsed());
        answered = error == 0 && ::send(fd, junk, sizeof junk, MSG_NOSIGNAL) > 0 && left > 0 &&
                   waitFor(fd, POLLIN, left);
    }
    ::close(fd);
    return answered;
}

bool samePeer(int fd, const ServerAddress& server, const AddressList& addresses) {
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0)
        return false;
    for (const addrinfo* a = addresses.list; a; a = a->ai_next) {
        if (a->ai_family != peer.ss_family)
            continue;
        if (peer.ss_family == AF_INET) {
            const auto* p = reinterpret_cast<const sockaddr_in*>(&peer);
            const auto* w = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            if (ntohs(p->sin_port) == server.port && p->sin_addr.s_addr == w->sin_addr.s_addr)
                return true;
        } else if (peer.ss_family == AF_INET6) {
            const auto* p = reinterpret_cast<const sockaddr_in6*>(&peer);
            const auto* w = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            if (ntohs(p->sin6_port) == server.port &&
                std::memcmp(&p->sin6_addr, &w->sin6_addr, sizeof p->sin6_addr) == 0)
                return true;
        }
    }
    return false;
}

void setInt(int fd, int level, int name, int value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}

// A cut link ends the connection in the kernel: unanswered keepalive probes on an idle
// connection, data left unacknowledged.
void boundSocket(int fd) {
    setInt(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    setInt(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepIdleSeconds);
    setInt(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepIntervalSeconds);
    setInt(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepCount);
    const unsigned timeout = kUserTimeoutMs;
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeout, sizeof timeout);
}

std::optional<unsigned long> socketInode(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
        return std::nullopt;
    return (unsigned long)st.st_ino;
}

// How long the connection has waited for an answer: the time since it last received data, when
// it has sent something since or still has data to send; 0 when it is not waiting (what came
// last was an answer). Only data counts: acknowledgements and probes of the link do not.
unsigned waitingMs(int fd) {
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0)
        return 0;
    int unsent = 0;
    ::ioctl(fd, SIOCOUTQ, &unsent);
    const bool asked =
        info.tcpi_last_data_sent < info.tcpi_last_data_recv || info.tcpi_unacked > 0 || unsent > 0;
    return asked ? info.tcpi_last_data_recv : 0;
}

class Watch {
public:
    static Watch& instance() {
        static Watch w;
        return w;
    }

    int add(int fd, unsigned long inode, const ServerAddress& server) {
        std::lock_guard lock(mutex);
        if (!thread.joinable())
            thread = std::thread([this] { loop(); });
        const int id = ++lastId;
        sockets[id] = {fd, inode, server, 0};
        return id;
    }

    void remove(int id) {
        std::lock_guard lock(mutex);
        sockets.erase(id);
        attaches.erase(id);
    }

    int addAttach(const ServerAddress& server, const SocketSet& before) {
        std::lock_guard lock(mutex);
        if (!thread.joinable())
            thread = std::thread([this] { loop(); });
        const int id = ++lastId;
        attaches[id] = {server, before, clock.elapsed(), 0};
        return id;
    }

    ~Watch() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

private:
    struct Socket {
        int fd;
        unsigned long inode;
        ServerAddress server;
        qint64 probedAt;
    };
    struct Attach {
        ServerAddress server;
        SocketSet before;
        qint64 startedAt;
        qint64 probedAt;
    };

    Watch() { clock.start(); }

    void loop() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, std::chrono::seconds(1));
            std::vector<int> ids;
            for (auto& [id, s] : sockets)
                if (due(s)) {
                    s.probedAt = clock.elapsed();
                    ids.push_back(id);
                }
            for (auto& [id, a] : attaches)
                if (clock.elapsed() - a.startedAt >= kSilenceBeforeProbeSeconds * 1000 &&
                    (a.probedAt == 0 || clock.elapsed() - a.probedAt >= kProbeSeconds * 1000)) {
                    a.probedAt = clock.elapsed();
                    ids.push_back(id);
                }
            for (int id : ids)
                probe(lock, id);
        }
    }

    bool due(const Socket& s) const {
        return waitingMs(s.fd) >= unsigned(kSilenceBeforeProbeSeconds) * 1000 &&
               (s.probedAt == 0 || clock.elapsed() - s.probedAt >= kProbeSeconds * 1000);
    }

    // The server is asked without the lock held, so that connections come and go meanwhile;
    // the socket is shut down only if it is still the one watched.
    void probe(std::unique_lock<std::mutex>& lock, int id) {
        if (attaches.count(id)) {
            probeAttach(lock, id);
            return;
        }
        auto it = sockets.find(id);
        if (it == sockets.end())
            return;
        const ServerAddress server = it->second.server;
        lock.unlock();
        const bool answers = ServerAnswers(server, kProbeSeconds * 1000);
        lock.lock();
        it = sockets.find(id);
        if (answers || it == sockets.end() || socketInode(it->second.fd) != it->second.inode)
            return;
        if (waitingMs(it->second.fd) > 0)
            ::shutdown(it->second.fd, SHUT_RDWR);
    }

    // An attach that takes too long to a server that does not answer: its new sockets end.
    void probeAttach(std::unique_lock<std::mutex>& lock, int id) {
        const ServerAddress server = attaches.at(id).server;
        lock.unlock();
        const bool answers = ServerAnswers(server, kProbeSeconds * 1000);
        lock.lock();
        const auto it = attaches.find(id);
        if (answers || it == attaches.end())
            return;
        const AddressList addresses(server);
        for (const auto& [fd, inode] : OwnSockets())
            if (!it->second.before.count({fd, inode}) && samePeer(fd, server, addresses))
                ::shutdown(fd, SHUT_RDWR);
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    std::map<int, Socket> sockets;
    std::map<int, Attach> attaches;
    QElapsedTimer clock;
    int lastId = 0;
    bool stopping = false;
};

} // namespace

std::optional<ServerAddress> ServerOf(const QByteArray& attachText) {
    for (const char* scheme : {"inet://", "inet4://", "inet6://"}) {
        if (!attachText.startsWith(scheme))
            continue;
        const QByteArray rest = attachText.mid(qsizetype(std::strlen(scheme)));
        const qsizetype slash = rest.indexOf('/');
        return hostAndPort(slash < 0 ? rest : rest.left(slash), ':');
    }
    const qsizetype colon = attachText.indexOf(':');
    if (colon <= 1 || attachText.startsWith('/'))
        return std::nullopt;
    const QByteArray server = attachText.left(colon);
    return hostAndPort(server, '/');
}

bool ServerAnswers(const ServerAddress& server, int milliseconds) {
    const AddressList addresses(server);
    for (const addrinfo* a = addresses.list; a; a = a->ai_next)
        if (answersAt(a, milliseconds))
            return true;
    return false;
}

SocketSet OwnSockets() {
    SocketSet out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (!ok)
            continue;
        if (const std::optional<unsigned long> inode = socketInode(fd))
            out.insert({fd, *inode});
    }
    return out;
}

std::mutex& AttachMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<WatchedSocket> WatchedSocket::Find(const ServerAddress& server,
                                                   const SocketSet& before) {
    const AddressList addresses(server);
    for (const auto& [fd, inode] : OwnSockets()) {
        if (before.count({fd, inode}) || !samePeer(fd, server, addresses))
            continue;
        boundSocket(fd);
        return std::unique_ptr<WatchedSocket>(
            new WatchedSocket(Watch::instance().add(fd, inode, server)));
    }
    return nullptr;
}

WatchedSocket::~WatchedSocket() {
    Watch::instance().remove(id);
}

PendingAttach::PendingAttach(const ServerAddress& server, const SocketSet& before)
    : id(Watch::instance().addAttach(server, before)) {}

PendingAttach::~PendingAttach() {
    Watch::instance().remove(id);
}

} // namespace db
