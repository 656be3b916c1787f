#include "ReadPacing.h"

#include <QByteArrayList>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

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

// Unread bytes in the receive queue of the socket bound to `peer` (talking to `local` on TCP);
// -1 when there is no such socket.
qint64 peerReceiveQueue(bool tcp, const Endpoint& local, const Endpoint& peer) {
    const bool v4 = peer.address.protocol() == QAbstractSocket::IPv4Protocol;
    const char* path =
        tcp ? (v4 ? "/proc/net/tcp" : "/proc/net/tcp6") : (v4 ? "/proc/net/udp" : "/proc/net/udp6");
    const QByteArray peerKey = tableEndpoint(peer), localKey = tableEndpoint(local);
    // Columns: slot, local address, remote address, state, transmit:receive queue, ...
    for (const QByteArray& line : readTable(path).split('\n')) {
        const QByteArrayList f = line.simplified().split(' ');
        if (f.size() < 5 || f[1] != peerKey || (tcp && f[2] != localKey))
            continue;
        const qsizetype colon = f[4].indexOf(':');
        bool ok = false;
        const qint64 queued = f[4].mid(colon + 1).toLongLong(&ok, 16);
        return ok ? queued : -1;
    }
    return -1;
}

} // namespace

bool PeerHasReadAll(int descriptor, bool tcp, const Endpoint& local, const Endpoint& peer) {
    if (tcp) {
        int unacknowledged = 0;
        if (::ioctl(descriptor, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0)
            return false;
    }
    return peerReceiveQueue(tcp, local, peer) <= 0;
}
