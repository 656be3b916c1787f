#include "TerminalEmulator.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

using namespace zk;
using namespace zk::proto;

namespace {

// Bulk answers up to this size go in one Data packet; larger ones are fetched in pieces.
constexpr int kDirectLimit = 1024;
// Largest data of a Data packet on UDP.
constexpr int kDatagramData = 1024;
// A peer that has not read a packet after this long gets the next one all the same.
constexpr int kReadWaitMs = 1000;
// Before a timer is set, the peer is looked at this often for so many times.
constexpr int kSpinMicroseconds = 50;
constexpr int kSpins = 20;

QByteArray u32(quint32 v) {
    QByteArray b;
    AppendU32(b, v);
    return b;
}

QByteArray textAnswer(const QString& text) {
    return text.toLatin1() + '\0';
}

} // namespace

TerminalEmulator::TerminalEmulator(const QString& folder, int recordLayout, QObject* parent)
    : QObject(parent), folder(folder), layout(recordLayout) {}

TerminalEmulator::~TerminalEmulator() = default;

bool TerminalEmulator::listen(const QHostAddress& address, quint16 port, bool tcp, QString* error) {
    udp = std::make_unique<QUdpSocket>();
    if (tcp) {
        server = std::make_unique<QTcpServer>();
        if (!server->listen(address, port)) {
            *error = server->errorString();
            return false;
        }
        port = server->serverPort();
        connect(server.get(), &QTcpServer::newConnection, this,
                &TerminalEmulator::acceptConnection);
    }
    if (!udp->bind(address, port)) {
        *error = udp->errorString();
        return false;
    }
    connect(udp.get(), &QUdpSocket::readyRead, this, &TerminalEmulator::readUdp);
    return true;
}

quint16 TerminalEmulator::port() const {
    return server ? server->serverPort() : udp ? udp->localPort() : 0;
}

quint16 TerminalEmulator::nextSession() {
    return ++sessionCounter;
}

void TerminalEmulator::acceptConnection() {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto peer = std::make_shared<Peer>();
        peer->socket = socket;
        peer->endpoint = {socket->peerAddress(), socket->peerPort()};
        tcpPeers.insert(socket, peer);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readTcp(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            tcpPeers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TerminalEmulator::readTcp(QTcpSocket* socket) {
    const std::shared_ptr<Peer> peer = tcpPeers.value(socket);
    if (!peer)
        return;
    peer->frames.append(socket->readAll());
    QByteArray payload;
    while (!peer->closeWhenSent) {
        const TcpFrameReader::Result r = peer->frames.next(payload);
        if (r == TcpFrameReader::Result::NeedMore)
            break;
        if (r == TcpFrameReader::Result::Broken) {
            socket->abort();
            return;
        }
        Packet p;
        if (DecodePayload(payload, p))
            queueAnswers(*peer, p);
    }
    sendQueued(peer);
}

void TerminalEmulator::readUdp() {
    while (udp->hasPendingDatagrams()) {
        const QNetworkDatagram d = udp->receiveDatagram();
        Packet p;
        if (!DecodePayload(d.data(), p))
            continue;
        const QString key = d.senderAddress().toString() + ':' + QString::number(d.senderPort());
        std::shared_ptr<Peer> peer = udpPeers.value(key);
        if (!peer) {
            peer = std::make_shared<Peer>();
            peer->udpKey = key;
            peer->endpoint = {d.senderAddress(), quint16(d.senderPort())};
            udpPeers.insert(key, peer);
        }
        queueAnswers(*peer, p);
        sendQueued(peer);
    }
}

void TerminalEmulator::queueAnswers(Peer& peer, const Packet& request) {
    const QList<Answer> answers = handle(peer.session, request);
    const quint16 id = peer.session.id;
    for (const Answer& a : answers) {
        if (peer.socket) {
            peer.queue << FrameTcp(EncodePayload(a.command, id, request.reply, a.data));
            continue;
        }
        if (a.command != Data || a.data.size() <= kDatagramData) {
            peer.queue << EncodePayload(a.command, id, request.reply, a.data);
            continue;
        }
        for (qsizetype at = 0; at < a.data.size(); at += kDatagramData)
            peer.queue << EncodePayload(Data, id, request.reply, a.data.mid(at, kDatagramData));
    }
    if (request.command == Exit)
        peer.closeWhenSent = true;
}

bool TerminalEmulator::peerReady(Peer& peer) {
    if (peer.readWait.hasExpired())
        return true;
    const int descriptor =
        int(peer.socket ? peer.socket->socketDescriptor() : udp->socketDescriptor());
    const Endpoint local = peer.socket
                               ? Endpoint{peer.socket->localAddress(), peer.socket->localPort()}
                               : Endpoint{udp->localAddress(), udp->localPort()};
    for (int i = 0; i < kSpins; ++i) {
        // A large frame may not fit the kernel's send buffer at once.
        if (peer.socket)
            peer.socket->flush();
        if ((!peer.socket || peer.socket->bytesToWrite() == 0) &&
            PeerHasReadAll(descriptor, peer.socket != nullptr, local, peer.endpoint,
                           peer.bytesWritten))
            return true;
        QThread::usleep(kSpinMicroseconds);
    }
    return false;
}

void TerminalEmulator::sendQueued(const std::shared_ptr<Peer>& shared) {
    Peer& peer = *shared;
    while (!peer.queue.isEmpty()) {
        if (peer.socket && peer.socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (!peerReady(peer)) {
            if (!peer.retryPending) {
                peer.retryPending = true;
                const std::weak_ptr<Peer> weak = shared;
                QTimer::singleShot(1, Qt::PreciseTimer, this, [this, weak] {
                    if (const std::shared_ptr<Peer> again = weak.lock()) {
                        again->retryPending = false;
                        sendQueued(again);
                    }
                });
            }
            return;
        }
        const QByteArray packet = peer.queue.takeFirst();
        if (peer.socket) {
            peer.socket->write(packet);
            peer.socket->flush();
            peer.bytesWritten += quint64(packet.size());
        } else {
            udp->writeDatagram(packet, peer.endpoint.address, peer.endpoint.port);
        }
        peer.readWait = QDeadlineTimer(kReadWaitMs);
    }
    if (!peer.closeWhenSent)
        return;
    if (peer.socket)
        peer.socket->disconnectFromHost();
    else
        udpPeers.remove(peer.udpKey);
}

QList<TerminalEmulator::Answer> TerminalEmulator::handle(Session& s, const Packet& p) {
    if (p.command == Connect) {
        s = Session();
        s.id = nextSession();
        s.device = std::make_unique<SimulatedTerminal>(folder);
        s.open = s.device->open(0);
        return {{quint16(s.open ? AckOk : AckUnauth)}};
    }
    if (!s.device)
        return {{AckUnauth}};
    if (p.command == Auth && p.data.size() >= 4) {
        const int key = s.device->deviceKey();
        s.open = ReadU32(p.data, 0) == ScrambleKey(quint32(key), s.id) && s.device->open(key);
        return {{quint16(s.open ? AckOk : AckUnauth)}};
    }
    if (!s.open)
        return {{AckUnauth}};
    return handleOpen(s, p);
}

// The table of a bulk read: its length as 32 bits, then the entries.
bool TerminalEmulator::bulkData(Session& s, quint16 request, QByteArray& data) {
    QByteArray entries;
    if (request == AttLogRrq) {
        QList<LogRecord> records;
        if (!s.device->readRecords(records))
            return false;
        entries.reserve(records.size() * layout);
        quint16 serial = 0;
        for (const LogRecord& r : records)
            entries += EncodeRecord(r, ++serial, layout);
    } else if (request == UserTempRrq) {
        QList<SimulatedTerminal::StoredUser> users;
        if (!s.device->allUsers(users))
            return false;
        quint16 serial = 0;
        for (const SimulatedTerminal::StoredUser& u : users)
            entries += EncodeUser({++serial, u.info, u.card.toUInt()});
    } else {
        return false;
    }
    data = u32(quint32(entries.size())) + entries;
    return true;
}

QString TerminalEmulator::userBySerial(Session& s, quint16 serial) {
    QList<SimulatedTerminal::StoredUser> users;
    s.device->allUsers(users);
    return serial >= 1 && serial <= users.size() ? users[serial - 1].info.number : QString();
}

QList<TerminalEmulator::Answer> TerminalEmulator::handleOpen(Session& s, const Packet& p) {
    const auto result = [](bool ok) { return QList<Answer>{{quint16(ok ? AckOk : AckError)}}; };
    // The older whole-table reads: PrepareData with the size, then the table in Data.
    const auto whole = [&](quint16 request) {
        QByteArray data;
        if (!bulkData(s, request, data))
            return result(false);
        return QList<Answer>{{PrepareData, u32(quint32(data.size())) + u32(0)}, {Data, data}};
    };
    SimulatedTerminal& d = *s.device;
    switch (p.command) {
    case Exit:
        d.disconnect();
        s.open = false;
        return result(true);
    case EnableDevice:
    case DisableDevice:
        return result(d.enableDevice(1, p.command == EnableDevice));
    case RefreshData:
    case RefreshOption:
        return result(true);
    case GetFreeSizes: {
        QList<LogRecord> records;
        QList<SimulatedTerminal::StoredUser> users;
        d.allRecords(records);
        d.allUsers(users);
        return {{AckOk, EncodeFreeSizes(quint32(users.size()), quint32(records.size()))}};
    }
    case AttLogRrq:
        return whole(AttLogRrq);
    case DataWrrq: {
        QByteArray data;
        if (p.data.size() < 3 || !bulkData(s, ReadU16(p.data, 1), data))
            return result(false);
        if (data.size() <= kDirectLimit)
            return {{Data, data}};
        s.outgoing = data;
        QByteArray stat(1, '\0');
        stat += u32(quint32(data.size())) + u32(quint32(data.size())) + u32(0);
        return {{AckOk, stat}};
    }
    case DataReady: {
        if (p.data.size() < 8)
            return result(false);
        const quint32 offset = ReadU32(p.data, 0), size = ReadU32(p.data, 4);
        if (offset > quint32(s.outgoing.size()))
            return result(false);
        const QByteArray piece = s.outgoing.mid(offset, size);
        return {{PrepareData, u32(quint32(piece.size())) + u32(0)}, {Data, piece}, {AckOk}};
    }
    case FreeData:
        s.outgoing.clear();
        s.upload.clear();
        return result(true);
    case ClearAttLog:
        return result(d.clearLog(1));
    case ClearAdmin:
        return result(d.removeAdministrators(1));
    case ClearData:
        return result(d.deleteEverything(1));
    case GetTime: {
        DeviceClock c;
        if (!d.readClock(1, c))
            return result(false);
        const QDateTime t(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second));
        return {{AckOk, u32(EncodeTime(t))}};
    }
    case SetTime:
        return result(p.data.size() >= 4 && d.setClock(DecodeTime(ReadU32(p.data, 0))));
    case OptionsRrq: {
        const QString name = QString::fromLatin1(p.data).remove(QChar('\0'));
        QString value;
        if (!d.readOption(1, name, value))
            return result(false);
        return {{AckOk, textAnswer(name + '=' + value)}};
    }
    case OptionsWrq: {
        const QString text = QString::fromLatin1(p.data).remove(QChar('\0'));
        const qsizetype eq = text.indexOf('=');
        return result(eq > 0 && d.writeOption(1, text.left(eq), text.mid(eq + 1)));
    }
    case UserWrq: {
        if (p.data.size() < kUserSize)
            return result(false);
        const WireUser u = DecodeUser(p.data, 0);
        d.setCardForNextUser(u.card ? QString::number(u.card) : QString());
        return result(d.writeUser(1, u.info));
    }
    case DeleteUser: {
        const QString user = p.data.size() >= 2 ? userBySerial(s, ReadU16(p.data, 0)) : QString();
        return result(!user.isEmpty() && d.deleteUser(1, user, 0));
    }
    case UserTempRrq: {
        if (p.data.size() == 1 && quint8(p.data[0]) == kUserTable)
            return whole(UserTempRrq);
        const QString user = p.data.size() >= 3 ? userBySerial(s, ReadU16(p.data, 0)) : QString();
        QString templ;
        int flag = 0, length = 0;
        if (user.isEmpty() || !d.readFingerprint(1, user, quint8(p.data[2]), flag, templ, length))
            return result(false);
        const QByteArray bytes = QByteArray::fromBase64(templ.toLatin1());
        return {{PrepareData, u32(quint32(bytes.size())) + u32(0)}, {Data, bytes}, {AckOk}};
    }
    case PrepareData:
        s.upload.clear();
        return result(true);
    case Data:
        s.upload += p.data;
        return result(true);
    case ChecksumBuffer: {
        quint32 sum = 0;
        for (char c : s.upload)
            sum += quint8(c);
        return {{AckOk, u32(sum)}};
    }
    case TmpWrite: {
        const QString user = p.data.size() >= 6 ? userBySerial(s, ReadU16(p.data, 0)) : QString();
        const QByteArray bytes = s.upload.left(p.data.size() >= 6 ? ReadU16(p.data, 4) : 0);
        return result(!user.isEmpty() && !bytes.isEmpty() &&
                      d.writeFingerprint(1, user, quint8(p.data[2]), 0,
                                         QString::fromLatin1(bytes.toBase64())));
    }
    default:
        return {{AckUnknown}};
    }
}
