#pragma once

#include <QHostAddress>

// Whether the peer of a connection has read everything sent to it so far. Clients written
// against real terminals take one frame per socket read, and a terminal's frames reach them one
// by one; on one machine the emulator's frames would run together in the peer's receive queue.
// The queues are asked of the kernel: our own socket's unsent bytes (TCP) and the unread bytes
// of the peer's socket (socket diagnostics for TCP, the socket table /proc/net/udp for UDP). Bytes
// sent but not yet acknowledged may still be on their way into the peer's queue for a moment: they
// count as read once a fraction of a millisecond has passed since they were written. A peer that is
// not in the tables (on another machine, or gone) counts as having read what left our queue.
struct Endpoint {
    QHostAddress address;
    quint16 port = 0;
};

bool PeerHasReadAll(int descriptor, bool tcp, const Endpoint& local, const Endpoint& peer,
                    qint64 microsecondsSinceWrite);
