#include "TerminalEmulator.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

using namespace zk;
using namespace zk::proto;

namespace {

// Bulk answers up to this size go in one Data packet; larger ones are fetched in pieces.
constexpr int kDirectLimit = 1024;
// Largest Data packet of a piece sent over UDP.
constexpr int kDatagramData = 8192;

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
        tcpSessions.insert(socket, std::make_shared<Session>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readTcp(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            tcpSessions.remove(socket);
            socket->deleteLater();
        });
    }
}

void TerminalEmulator::readTcp(QTcpSocket* socket) {
    const std::shared_ptr<Session> session = tcpSessions.value(socket);
    if (!session)
        return;
    Session& s = *session;
    s.tcpBuffer += socket->readAll();
    for (;;) {
        quint32 length = 0;
        if (s.tcpBuffer.size() < kTcpHeaderSize)
            return;
        if (!IsTcpHeader(s.tcpBuffer, length)) {
            socket->abort();
            return;
        }
        if (s.tcpBuffer.size() < kTcpHeaderSize + qsizetype(length))
            return;
        const QByteArray payload = s.tcpBuffer.mid(kTcpHeaderSize, length);
        s.tcpBuffer.remove(0, kTcpHeaderSize + length);
        Packet p;
        if (!DecodePayload(payload, p))
            continue;
        // One write per answer: the pieces of a bulk answer leave together.
        QByteArray frames;
        for (const QByteArray& out : handle(s, p))
            frames += FrameTcp(out);
        socket->write(frames);
        if (p.command == Exit) {
            socket->disconnectFromHost();
            return;
        }
    }
}

void TerminalEmulator::readUdp() {
    while (udp->hasPendingDatagrams()) {
        const QNetworkDatagram d = udp->receiveDatagram();
        Packet p;
        if (!DecodePayload(d.data(), p))
            continue;
        const QString peer = d.senderAddress().toString() + ':' + QString::number(d.senderPort());
        std::shared_ptr<Session>& session = udpSessions[peer];
        if (!session)
            session = std::make_shared<Session>();
        Session& s = *session;
        for (const QByteArray& out : handle(s, p))
            udp->writeDatagram(out, d.senderAddress(), d.senderPort());
        if (p.command == Exit)
            udpSessions.remove(peer);
    }
}

QList<QByteArray> TerminalEmulator::handle(Session& s, const Packet& p) {
    const auto reply = [&](quint16 command, const QByteArray& data = {}) {
        return EncodePayload(command, s.id, p.reply, data);
    };
    if (p.command == Connect) {
        s.id = nextSession();
        s.device = std::make_unique<SimulatedTerminal>(folder);
        s.open = s.device->open(0);
        return {reply(s.open ? AckOk : AckUnauth)};
    }
    if (!s.device)
        return {reply(AckUnauth)};
    if (p.command == Auth && p.data.size() >= 4) {
        const int key = s.device->deviceKey();
        s.open = ReadU32(p.data, 0) == ScrambleKey(quint32(key), s.id) && s.device->open(key);
        return {reply(s.open ? AckOk : AckUnauth)};
    }
    if (!s.open)
        return {reply(AckUnauth)};
    return handleOpen(s, p);
}

QByteArray TerminalEmulator::bulkData(Session& s, quint16 request) {
    QByteArray entries;
    if (request == AttLogRrq) {
        QList<LogRecord> records;
        s.device->allRecords(records);
        quint16 serial = 0;
        for (const LogRecord& r : records)
            entries += EncodeRecord(r, ++serial, layout);
    } else {
        QList<SimulatedTerminal::StoredUser> users;
        s.device->allUsers(users);
        quint16 serial = 0;
        for (const SimulatedTerminal::StoredUser& u : users)
            entries += EncodeUser({++serial, u.info, u.card.toUInt()});
    }
    return u32(quint32(entries.size())) + entries;
}

QString TerminalEmulator::userBySerial(Session& s, quint16 serial) {
    QList<SimulatedTerminal::StoredUser> users;
    s.device->allUsers(users);
    return serial >= 1 && serial <= users.size() ? users[serial - 1].info.number : QString();
}

QList<QByteArray> TerminalEmulator::handleOpen(Session& s, const Packet& p) {
    const auto reply = [&](quint16 command, const QByteArray& data = {}) {
        return EncodePayload(command, s.id, p.reply, data);
    };
    const auto result = [&](bool ok) { return QList<QByteArray>{reply(ok ? AckOk : AckError)}; };
    SimulatedTerminal& d = *s.device;
    switch (p.command) {
    case Exit:
        d.disconnect();
        s.open = false;
        return result(true);
    case EnableDevice:
    case DisableDevice:
    case RefreshData:
    case RefreshOption:
        return result(true);
    case GetFreeSizes: {
        QList<LogRecord> records;
        QList<SimulatedTerminal::StoredUser> users;
        d.allRecords(records);
        d.allUsers(users);
        return {reply(AckOk, EncodeFreeSizes(quint32(users.size()), quint32(records.size())))};
    }
    case DataWrrq: {
        if (p.data.size() < 3)
            return result(false);
        const QByteArray data = bulkData(s, ReadU16(p.data, 1));
        if (data.size() <= kDirectLimit)
            return {reply(Data, data)};
        s.outgoing = data;
        QByteArray stat(1, '\0');
        stat += u32(quint32(data.size())) + u32(quint32(data.size())) + u32(0);
        return {reply(AckOk, stat)};
    }
    case DataReady: {
        if (p.data.size() < 8)
            return result(false);
        const quint32 offset = ReadU32(p.data, 0), size = ReadU32(p.data, 4);
        if (offset > quint32(s.outgoing.size()))
            return result(false);
        const QByteArray piece = s.outgoing.mid(offset, size);
        QList<QByteArray> out{reply(PrepareData, u32(quint32(piece.size())) + u32(0))};
        for (qsizetype at = 0; at < piece.size(); at += kDatagramData)
            out << reply(Data, piece.mid(at, kDatagramData));
        out << reply(AckOk);
        return out;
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
        return {reply(AckOk, u32(EncodeTime(t)))};
    }
    case SetTime:
        return result(p.data.size() >= 4 && d.setClock(DecodeTime(ReadU32(p.data, 0))));
    case OptionsRrq: {
        const QString name = QString::fromLatin1(p.data).remove(QChar('\0'));
        QString value;
        if (!d.readOption(1, name, value))
            return result(false);
        return {reply(AckOk, textAnswer(name + '=' + value))};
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
        const QString user = p.data.size() >= 3 ? userBySerial(s, ReadU16(p.data, 0)) : QString();
        QString templ;
        int flag = 0, length = 0;
        if (user.isEmpty() || !d.readFingerprint(1, user, quint8(p.data[2]), flag, templ, length))
            return result(false);
        const QByteArray bytes = QByteArray::fromBase64(templ.toLatin1());
        return {reply(PrepareData, u32(quint32(bytes.size())) + u32(0)), reply(Data, bytes),
                reply(AckOk)};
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
        return {reply(AckOk, u32(sum))};
    }
    case TmpWrite: {
        const QString user = p.data.size() >= 6 ? userBySerial(s, ReadU16(p.data, 0)) : QString();
        const QByteArray bytes = s.upload.left(p.data.size() >= 6 ? ReadU16(p.data, 4) : 0);
        return result(!user.isEmpty() && !bytes.isEmpty() &&
                      d.writeFingerprint(1, user, quint8(p.data[2]), 0,
                                         QString::fromLatin1(bytes.toBase64())));
    }
    default:
        return {reply(AckUnknown)};
    }
}
