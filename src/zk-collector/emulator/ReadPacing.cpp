#include "ReadPacing.h"

#include <QByteArrayList>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The tables print an IPv4 address as the 32-bit word its bytes make in memory, an IPv6 address
// as four such words, each in upper-case hexadecimal; then the port.
QByteArray tableEndpoint(const Endpoint& e) {
    QByteArray bytes;
    if (e.address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 a = e.address.toIPv4Address();
        const char raw[4] = {char(a >> 24), char(a >> 16), char(a >> 8), char(a)};
        bytes = QByteArray(raw, 4);
    } else {
        const Q_IPV6ADDR a = e.address.toIPv6Address();
        bytes = QByteArray(reinterpret_cast<const char*>(a.c), 16);
    }
    QByteArray text;
    for (qsizetype at = 0; at < bytes.size(); at += 4) {
        const quint32 word = quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
                             quint32(quint8(bytes[at + 2])) << 16 |
                             quint32(quint8(bytes[at + 3])) << 24;
        text += QByteArray::number(word, 16).rightJustified(8, '0').toUpper();
    }
    return text + ':' + QByteArray::number(e.port, 16).rightJustified(4, '0').toUpper();
}

QByteArray readTable(const char* path) {
    QByteArray text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[16384];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(fd);
    return text;
}

// Unread bytes in the receive queue of the UDP socket bound to `peer` (or to its port on every
// address); -1 when there is none. The UDP table is small, so reading it whole is cheap.
qint64 udpReceiveQueue(const Endpoint& peer) {
    const bool v4 = peer.address.protocol() == QAbstractSocket::IPv4Protocol;
    const QByteArray peerKey = tableEndpoint(peer);
    const QByteArray anyKey = tableEndpoint(
        {v4 ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::AnyIPv6),
         peer.port});
    // Columns: slot, local address, remote address, state, transmit:receive queue, ...
    for (const QByteArray& line : readTable(v4 ? "/proc/net/udp" : "/proc/net/udp6").split('\n')) {
        const QByteArrayList f = line.simplified().split(' ');
        if (f.size() < 5 || (f[1] != peerKey && f[1] != anyKey))
            continue;
        bool ok = false;
        const qint64 queued = f[4].mid(f[4].indexOf(':') + 1).toLongLong(&ok, 16);
        return ok ? queued : -1;
    }
    return -1;
}

void copyAddress(const QHostAddress& address, __be32* out) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        out[0] = htonl(address.toIPv4Address());
        return;
    }
    const Q_IPV6ADDR a = address.toIPv6Address();
    std::memcpy(out, a.c, 16);
}

struct TcpPeerState {
    quint64 received = 0; // bytes the peer's socket has received on the connection
    quint32 unread = 0;   // of those, bytes not yet read
};

// The state of the TCP socket of `peer` connected to `local`, asked of the kernel's socket
// diagnostics for that one connection (the whole TCP table can take milliseconds to list);
// false when there is no such socket.
bool tcpPeerState(const Endpoint& local, const Endpoint& peer, TcpPeerState& state) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return false;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.request.sdiag_family =
        peer.address.protocol() == QAbstractSocket::IPv4Protocol ? AF_INET : AF_INET6;
    ask.request.sdiag_protocol = IPPROTO_TCP;
    ask.request.idiag_ext = 1 << (INET_DIAG_INFO - 1);
    ask.request.idiag_states = ~0u;
    ask.request.id.idiag_sport = htons(peer.port);
    ask.request.id.idiag_dport = htons(local.port);
    copyAddress(peer.address, ask.request.id.idiag_src);
    copyAddress(local.address, ask.request.id.idiag_dst);
    ask.request.id.idiag_cookie[0] = ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    bool found = false;
    alignas(nlmsghdr) char answer[4096];
    if (::send(fd, &ask, sizeof ask, 0) == sizeof ask) {
        const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
        const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
        if (n >= ssize_t(NLMSG_LENGTH(sizeof(inet_diag_msg))) && NLMSG_OK(header, n) &&
            header->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            const auto* message = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
            state.unread = message->idiag_rqueue;
            int left = int(header->nlmsg_len - NLMSG_LENGTH(sizeof *message));
            for (auto* a = reinterpret_cast<const rtattr*>(message + 1); RTA_OK(a, left);
                 a = RTA_NEXT(a, left)) {
                constexpr size_t kNeeded =
                    offsetof(tcp_info, tcpi_bytes_received) + sizeof(tcp_info::tcpi_bytes_received);
                if (a->rta_type != INET_DIAG_INFO || RTA_PAYLOAD(a) < kNeeded)
                    continue;
                tcp_info info{};
                std::memcpy(&info, RTA_DATA(a), kNeeded);
                state.received = info.tcpi_bytes_received;
                found = true;
            }
        }
    }
    ::close(fd);
    return found;
}

} // namespace

bool PeerHasReadAll(int descriptor, bool tcp, const Endpoint& local, const Endpoint& peer,
                    quint64 bytesWritten) {
    if (!tcp)
        return udpReceiveQueue(peer) <= 0;
    TcpPeerState state;
    if (tcpPeerState(local, peer, state))
        return state.received >= bytesWritten && state.unread == 0;
    int unsent = 0;
    return ::ioctl(descriptor, SIOCOUTQNSD, &unsent) != 0 || unsent == 0;
}
