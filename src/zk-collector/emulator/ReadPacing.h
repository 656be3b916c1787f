#pragma once

#include <QHostAddress>

// Whether the peer of a connection has read everything sent to it so far. Clients written
// against real terminals take one frame per socket read, and a terminal's frames reach them one
// by one; on one machine the emulator's frames would run together in the peer's receive queue.
// On TCP the peer's socket is asked of the kernel's socket diagnostics: it has read all when it
// has received every byte written to the connection (`bytesWritten`) and none is left unread.
// On UDP the peer socket's unread bytes are taken from the socket table (/proc/net/udp). A
// peer that is not found (on another machine, or gone) counts as having read what left our
// send queue.
struct Endpoint {
    QHostAddress address;
    quint16 port = 0;
};

bool PeerHasReadAll(int descriptor, bool tcp, const Endpoint& local, const Endpoint& peer,
                    quint64 bytesWritten);
