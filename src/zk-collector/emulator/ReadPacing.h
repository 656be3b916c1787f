#pragma once

#include <QHostAddress>

// Whether the peer of a connection has read everything sent to it so far. Clients written
// against real terminals take one frame per socket read, and a terminal's frames reach them one
// by one; on one machine the emulator's frames would run together in the peer's receive queue.
// The queues are read from the kernel's socket tables (/proc/net): our own socket's unsent or
// unacknowledged bytes (TCP) and the peer socket's unread bytes. A peer that is not in the
// tables (on another machine, or gone) counts as having read what left our queue.
struct Endpoint {
    QHostAddress address;
    quint16 port = 0;
};

bool PeerHasReadAll(int descriptor, bool tcp, const Endpoint& local, const Endpoint& peer);
