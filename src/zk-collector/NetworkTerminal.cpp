#include "zk-collector/NetworkTerminal.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUdpSocket>

namespace zk {

using namespace proto;

namespace {

constexpr int kTcpChunk = 0xFFC0;
constexpr int kUdpChunk = 16 * 1024;
constexpr int kFaceUnsupported = kNotSupported;
constexpr int kWaitSliceMs = 50;

QByteArray bulkRequest(quint16 request, quint8 table) {
    QByteArray data(1, '\1');
    AppendU16(data, request);
    AppendU32(data, table);
    AppendU32(data, 0);
    return data;
}

} // namespace

NetworkTerminal::NetworkTerminal(int timeoutMs) : timeoutMs(timeoutMs), chunkSize(kTcpChunk) {}

NetworkTerminal::~NetworkTerminal() {
    disconnect();
}

bool NetworkTerminal::fail(int code) {
    error = code;
    if (code == kTimeout || code == kBadReply) {
        tcp.reset();
        udp.reset();
    }
    return false;
}

bool NetworkTerminal::waitReadable(QAbstractSocket& socket, const QDeadlineTimer& deadline) {
    for (;;) {
        const int slice = waitHook ? std::min<qint64>(deadline.remainingTime(), kWaitSliceMs)
                                   : int(deadline.remainingTime());
        if (socket.waitForReadyRead(slice))
            return true;
        if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState)
            return false;
        if (waitHook)
            waitHook();
    }
}

bool NetworkTerminal::waitConnected(QAbstractSocket& socket) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int slice = waitHook ? std::min<qint64>(deadline.remainingTime(), kWaitSliceMs)
                                   : int(deadline.remainingTime());
        if (socket.waitForConnected(slice))
            return true;
        if (deadline.hasExpired() || socket.state() == QAbstractSocket::UnconnectedState)
            return false;
        if (waitHook)
            waitHook();
    }
}

bool NetworkTerminal::setCommunicationKey(int k) {
    key = k;
    return true;
}

bool NetworkTerminal::send(quint16 cmd, const QByteArray& data, quint16 reply) {
    const QByteArray payload = EncodePayload(cmd, session, reply, data);
    if (tcp) {
        const QByteArray frame = FrameTcp(payload);
        if (tcp->write(frame) != frame.size())
            return fail(kBadReply);
        tcp->flush();
        return true;
    }
    if (udp && udp->write(payload) == payload.size())
        return true;
    return fail(udp ? kBadReply : kNotConnected);
}

bool NetworkTerminal::receive(Packet& packet, const QDeadlineTimer& deadline) {
    QByteArray payload;
    if (!receivePayload(payload, deadline))
        return false;
    if (!DecodePayload(payload, packet))
        return fail(kBadReply);
    // Every answer after the connect carries the session the connect answer gave.
    if (sessionOpen && packet.session != session)
        return fail(kBadReply);
    return true;
}

bool NetworkTerminal::receivePayload(QByteArray& payload, const QDeadlineTimer& deadline) {
    if (udp) {
        while (!udp->hasPendingDatagrams())
            if (!waitReadable(*udp, deadline))
                return fail(kTimeout);
        payload.resize(int(udp->pendingDatagramSize()));
        udp->readDatagram(payload.data(), payload.size());
        return true;
    }
    if (!tcp)
        return fail(kNotConnected);
    for (;;) {
        switch (frames.next(payload)) {
        case TcpFrameReader::Result::Frame:
            return true;
        case TcpFrameReader::Result::Broken:
            return fail(kBadReply);
        case TcpFrameReader::Result::NeedMore:
            break;
        }
        if (tcp->bytesAvailable() == 0 && !waitReadable(*tcp, deadline))
            return fail(tcp->state() == QAbstractSocket::ConnectedState ? kTimeout : kBadReply);
        frames.append(tcp->readAll());
    }
}

bool NetworkTerminal::exchange(quint16 cmd, const QByteArray& data, Packet& answer) {
    if (!tcp && !udp)
        return fail(kNotConnected);
    const quint16 reply = replyNumber;
    if (!send(cmd, data, reply))
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (!receive(answer, deadline))
            return false;
        // A late answer to an earlier datagram is skipped; on TCP the order is fixed.
    } while (udp && answer.reply != reply);
    if (answer.reply != reply)
        return fail(kBadReply);
    ++replyNumber;
    return true;
}

bool NetworkTerminal::command(quint16 cmd, const QByteArray& data) {
    Packet answer;
    if (!exchange(cmd, data, answer))
        return false;
    if (answer.command != AckOk)
        return fail(answer.command == AckUnauth ? kWrongKey : kNotSupported);
    error = kNoError;
    return true;
}

bool NetworkTerminal::connectNetwork(const QString& address, int port) {
    disconnect();
    session = 0;
    sessionOpen = false;
    replyNumber = 0;
    const QHostAddress host(address);
    if (host.isNull())
        return fail(kConnectFailed);
    tcp = std::make_unique<QTcpSocket>();
    tcp->connectToHost(host, quint16(port));
    if (waitConnected(*tcp)) {
        tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    } else {
        tcp.reset();
        udp = std::make_unique<QUdpSocket>();
        udp->connectToHost(host, quint16(port));
        if (!waitConnected(*udp)) {
            udp.reset();
            return fail(kConnectFailed);
        }
        chunkSize = std::min(chunkSize, kUdpChunk);
    }
    Packet answer;
    if (!exchange(Connect, {}, answer)) {
        disconnect();
        return fail(kConnectFailed);
    }
    session = answer.session;
    sessionOpen = true;
    if (answer.command == AckUnauth) {
        QByteArray scrambled;
        AppendU32(scrambled, ScrambleKey(quint32(key), session));
        if (!exchange(Auth, scrambled, answer) || answer.command != AckOk) {
            disconnect();
            return fail(kWrongKey);
        }
    } else if (answer.command != AckOk) {
        disconnect();
        return fail(kConnectFailed);
    }
    error = kNoError;
    return true;
}

bool NetworkTerminal::connectSerial(int, int, int) {
    return fail(kConnectFailed);
}

void NetworkTerminal::disconnect() {
    if (tcp || udp) {
        const int wait = timeoutMs;
        timeoutMs = std::min(timeoutMs, 1000);
        Packet answer;
        exchange(Exit, {}, answer);
        timeoutMs = wait;
    }
    tcp.reset();
    udp.reset();
    frames.clear();
    records.clear();
    users.clear();
}

bool NetworkTerminal::lastError(int& code) {
    code = error;
    return true;
}

// After a PrepareData answer: Data packets up to `size` bytes, then AckOk.
bool NetworkTerminal::receiveBlock(quint32 size, QByteArray& block, quint16 reply) {
    const QDeadlineTimer deadline(timeoutMs);
    block.clear();
    Packet p;
    while (block.size() < qsizetype(size)) {
        if (!receive(p, deadline))
            return false;
        if (p.reply != reply || p.command != Data)
            return fail(kBadReply);
        block += p.data;
    }
    if (block.size() != qsizetype(size) || !receive(p, deadline) || p.command != AckOk)
        return error == kTimeout ? false : fail(kBadReply);
    return true;
}

bool NetworkTerminal::readBulk(quint16 request, quint8 table, QByteArray& block) {
    Packet answer;
    if (!exchange(DataWrrq, bulkRequest(request, table), answer))
        return false;
    QByteArray whole;
    if (answer.command == Data) {
        whole = answer.data;
    } else if ((answer.command == AckOk || answer.command == PrepareData) &&
               answer.data.size() >= 5) {
        const quint32 total = ReadU32(answer.data, 1);
        if (total > kLargestTcpPayload * 16)
            return fail(kBadReply);
        for (quint32 offset = 0; offset < total;) {
            const quint32 size = std::min<quint32>(quint32(chunkSize), total - offset);
            QByteArray ask;
            AppendU32(ask, offset);
            AppendU32(ask, size);
            const quint16 reply = replyNumber;
            Packet prepare;
            if (!send(DataReady, ask, reply) || !receive(prepare, QDeadlineTimer(timeoutMs)))
                return false;
            if (prepare.command != PrepareData || prepare.reply != reply)
                return fail(kBadReply);
            QByteArray piece;
            if (!receiveBlock(size, piece, reply))
                return false;
            ++replyNumber;
            whole += piece;
            offset += size;
        }
        if (!command(FreeData))
            return false;
    } else {
        return fail(kNoData);
    }
    if (whole.size() < 4 || ReadU32(whole, 0) > quint32(whole.size() - 4))
        return fail(kBadReply);
    block = whole.mid(4, ReadU32(whole, 0));
    return true;
}

bool NetworkTerminal::readLog(int) {
    Packet sizes;
    if (!exchange(GetFreeSizes, {}, sizes))
        return false;
    if (sizes.command != AckOk || sizes.data.size() < 36)
        return fail(kBadReply);
    const quint32 count = ReadU32(sizes.data, 32);
    QByteArray block;
    if (!readBulk(AttLogRrq, 0, block))
        return false;
    if (!DecodeRecords(block, count, records))
        return fail(kBadReply);
    nextRecord = 0;
    if (records.isEmpty())
        return fail(kNoError);
    error = kNoError;
    return true;
}

bool NetworkTerminal::nextTextRecord(int machine, LogRecord& record) {
    if (nextRecord >= records.size())
        return fail(kNoError);
    record = records[nextRecord++];
    record.machine = machine;
    return true;
}

bool NetworkTerminal::nextNumericRecord(int machine, LogRecord& record) {
    if (!nextTextRecord(machine, record))
        return false;
    bool ok = false;
    const int number = record.user.toInt(&ok);
    if (!ok)
        return fail(kBadRecordFile);
    record.user = QString::number(number);
    return true;
}

bool NetworkTerminal::clearLog(int) {
    return command(ClearAttLog) && command(RefreshData);
}

bool NetworkTerminal::enableDevice(int, bool enabled) {
    return command(enabled ? EnableDevice : DisableDevice);
}

bool NetworkTerminal::setClockFromComputer(int) {
    QByteArray data;
    AppendU32(data, EncodeTime(QDateTime::currentDateTime()));
    return command(SetTime, data) && command(RefreshData);
}

bool NetworkTerminal::readClock(int, DeviceClock& clock) {
    Packet answer;
    if (!exchange(GetTime, {}, answer))
        return false;
    if (answer.command != AckOk || answer.data.size() < 4)
        return fail(kBadReply);
    const QDateTime t = DecodeTime(ReadU32(answer.data, 0));
    clock = {t.date().year(), t.date().month(),  t.date().day(),
             t.time().hour(), t.time().minute(), t.time().second()};
    return true;
}

bool NetworkTerminal::removeAdministrators(int) {
    return command(ClearAdmin) && command(RefreshData);
}

bool NetworkTerminal::readOption(int, const QString& name, QString& value) {
    Packet answer;
    if (!exchange(OptionsRrq, name.toLatin1() + '\0', answer))
        return false;
    if (answer.command != AckOk)
        return fail(kNotSupported);
    QByteArray text = answer.data;
    if (text.endsWith('\0'))
        text.chop(1);
    const qsizetype eq = text.indexOf('=');
    if (eq < 0)
        return fail(kBadReply);
    value = QString::fromLatin1(text.mid(eq + 1));
    return true;
}

bool NetworkTerminal::writeOption(int, const QString& name, const QString& value) {
    return command(OptionsWrq, (name + '=' + value).toLatin1() + '\0') && command(RefreshOption);
}

bool NetworkTerminal::loadUsers() {
    QByteArray block;
    if (!command(DisableDevice) || !readBulk(UserTempRrq, kUserTable, block))
        return false;
    command(EnableDevice);
    if (block.size() % kUserSize != 0)
        return fail(kBadReply);
    users.clear();
    for (qsizetype at = 0; at < block.size(); at += kUserSize)
        users << DecodeUser(block, at);
    return true;
}

const WireUser* NetworkTerminal::findUser(const QString& number) const {
    for (const WireUser& u : users)
        if (u.info.number == number.trimmed())
            return &u;
    return nullptr;
}

bool NetworkTerminal::readAllUsers(int) {
    nextUserIndex = 0;
    return loadUsers();
}

bool NetworkTerminal::nextUser(int, UserInfo& user) {
    if (nextUserIndex >= users.size())
        return fail(kNoError);
    user = users[nextUserIndex].info;
    lastCard = users[nextUserIndex++].card;
    return true;
}

bool NetworkTerminal::readUser(int, const QString& number, UserInfo& user) {
    if (!loadUsers())
        return false;
    const WireUser* u = findUser(number);
    if (!u)
        return fail(kNoSuchUser);
    user = u->info;
    lastCard = u->card;
    return true;
}

bool NetworkTerminal::cardOfLastUser(QString& card) {
    if (lastCard == 0)
        return fail(kNoData);
    card = QString::number(lastCard);
    return true;
}

bool NetworkTerminal::setCardForNextUser(const QString& card) {
    pendingCard = card;
    return true;
}

bool NetworkTerminal::writeUser(int, const UserInfo& user) {
    if (!loadUsers())
        return false;
    WireUser w;
    w.info = user;
    w.card = pendingCard.trimmed().toUInt();
    pendingCard.clear();
    if (const WireUser* existing = findUser(user.number)) {
        w.serial = existing->serial;
    } else {
        for (const WireUser& u : users)
            w.serial = std::max(w.serial, u.serial);
        ++w.serial;
    }
    return command(UserWrq, EncodeUser(w)) && command(RefreshData);
}

bool NetworkTerminal::readFingerprint(int, const QString& user, int finger, int& flag,
                                      QString& templ, int& length) {
    if (users.isEmpty() && !loadUsers())
        return false;
    const WireUser* u = findUser(user);
    if (!u)
        return fail(kNoSuchUser);
    QByteArray ask;
    AppendU16(ask, u->serial);
    ask += char(finger);
    const quint16 reply = replyNumber;
    Packet answer;
    if (!exchange(UserTempRrq, ask, answer))
        return false;
    if (answer.command != PrepareData)
        return fail(kNoData);
    if (answer.data.size() < 4)
        return fail(kBadReply);
    QByteArray bytes;
    if (!receiveBlock(ReadU32(answer.data, 0), bytes, reply))
        return false;
    templ = QString::fromLatin1(bytes.toBase64());
    length = int(templ.size());
    flag = 1;
    return true;
}

bool NetworkTerminal::writeFingerprint(int, const QString& user, int finger, int,
                                       const QString& templ) {
    const auto decoded =
        QByteArray::fromBase64Encoding(templ.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return fail(kNotSupported);
    if (!loadUsers())
        return false;
    const WireUser* u = findUser(user);
    if (!u)
        return fail(kNoSuchUser);
    const QByteArray bytes = decoded.decoded;
    QByteArray size;
    AppendU32(size, quint32(bytes.size()));
    QByteArray write;
    AppendU16(write, u->serial);
    write += char(finger);
    write += char(1);
    AppendU16(write, quint16(bytes.size()));
    return command(PrepareData, size) && command(Data, bytes) && command(ChecksumBuffer) &&
           command(TmpWrite, write) && command(FreeData) && command(RefreshData);
}

bool NetworkTerminal::readFace(int, const QString&, int, QByteArray&, int&) {
    return fail(kFaceUnsupported);
}

bool NetworkTerminal::writeFace(int, const QString&, int, const QByteArray&, int) {
    return fail(kFaceUnsupported);
}

bool NetworkTerminal::deleteUser(int, const QString& user, int) {
    if (!loadUsers())
        return false;
    const WireUser* u = findUser(user);
    if (!u)
        return fail(kNoSuchUser);
    QByteArray serial;
    AppendU16(serial, u->serial);
    return command(DeleteUser, serial) && command(RefreshData);
}

bool NetworkTerminal::deleteEverything(int) {
    return command(ClearData) && command(RefreshData);
}

} // namespace zk
