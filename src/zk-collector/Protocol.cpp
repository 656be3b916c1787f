#include "zk-collector/Protocol.h"

#include "common/Win1254.h"

#include <QtEndian>

namespace zk::proto {

namespace {

const QByteArray kTcpMagic = QByteArray::fromHex("5050827d");

// Text field of fixed width in Windows-1254, zero padded (cut to leave room for the terminating
// zero).
void appendText(QByteArray& bytes, const QString& text, int width) {
    QByteArray t = ToWin1254(text).left(width - 1);
    t.resize(width, '\0');
    bytes += t;
}

QString textAt(const QByteArray& bytes, qsizetype at, int width) {
    QByteArray t = bytes.mid(at, width);
    const qsizetype zero = t.indexOf('\0');
    if (zero >= 0)
        t.truncate(zero);
    return FromWin1254(t);
}

} // namespace

quint16 ReadU16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 ReadU32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

void AppendU16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void AppendU32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

quint16 Checksum(const QByteArray& bytes) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<quint8>(bytes[i]);
        const quint8 high = i + 1 < bytes.size() ? static_cast<quint8>(bytes[i + 1]) : 0;
        sum += quint32(low) | quint32(high) << 8;
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum & 0xFFFF);
}

QByteArray EncodePayload(quint16 command, quint16 session, quint16 reply, const QByteArray& data) {
    QByteArray withoutChecksum;
    AppendU16(withoutChecksum, command);
    AppendU16(withoutChecksum, session);
    AppendU16(withoutChecksum, reply);
    withoutChecksum += data;
    QByteArray payload;
    AppendU16(payload, command);
    AppendU16(payload, Checksum(withoutChecksum));
    AppendU16(payload, session);
    AppendU16(payload, reply);
    payload += data;
    return payload;
}

bool DecodePayload(const QByteArray& payload, Packet& p, QString* error) {
    if (payload.size() < 8) {
        if (error)
            *error = "short packet";
        return false;
    }
    p.command = ReadU16(payload, 0);
    p.checksum = ReadU16(payload, 2);
    p.session = ReadU16(payload, 4);
    p.reply = ReadU16(payload, 6);
    p.data = payload.mid(8);
    const QByteArray withoutChecksum = payload.left(2) + payload.mid(4);
    if (Checksum(withoutChecksum) != p.checksum) {
        if (error)
            *error = "checksum mismatch";
        return false;
    }
    return true;
}

QByteArray FrameTcp(const QByteArray& payload) {
    QByteArray frame = kTcpMagic;
    AppendU32(frame, quint32(payload.size()));
    return frame + payload;
}

bool IsTcpHeader(const QByteArray& header, quint32& length) {
    if (header.size() < kTcpHeaderSize || !header.startsWith(kTcpMagic))
        return false;
    length = ReadU32(header, 4);
    return true;
}

void TcpFrameReader::append(const QByteArray& bytes) {
    if (start > 0 && start >= buffer.size() / 2) {
        buffer.remove(0, start);
        start = 0;
    }
    buffer += bytes;
}

TcpFrameReader::Result TcpFrameReader::next(QByteArray& payload) {
    if (broken)
        return Result::Broken;
    const qsizetype available = buffer.size() - start;
    if (available < kTcpHeaderSize)
        return Result::NeedMore;
    quint32 length = 0;
    if (!IsTcpHeader(QByteArray::fromRawData(buffer.constData() + start, kTcpHeaderSize), length) ||
        length > kLargestTcpPayload) {
        broken = true;
        buffer.clear();
        start = 0;
        return Result::Broken;
    }
    if (available < kTcpHeaderSize + qsizetype(length))
        return Result::NeedMore;
    payload = buffer.mid(start + kTcpHeaderSize, length);
    start += kTcpHeaderSize + length;
    return Result::Frame;
}

void TcpFrameReader::clear() {
    buffer.clear();
    start = 0;
    broken = false;
}

namespace {

quint32 encodeFields(int year, int month, int day, int hour, int minute, int second) {
    const quint32 days = quint32((year % 100) * 12 * 31 + (month - 1) * 31 + day - 1);
    return days * 86400u + quint32((hour * 60 + minute) * 60 + second);
}

void decodeFields(quint32 v, LogRecord& r) {
    r.second = int(v % 60);
    v /= 60;
    r.minute = int(v % 60);
    v /= 60;
    r.hour = int(v % 24);
    v /= 24;
    r.day = int(v % 31) + 1;
    v /= 31;
    r.month = int(v % 12) + 1;
    r.year = int(v / 12) + 2000;
}

} // namespace

quint32 EncodeTime(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    return encodeFields(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second());
}

QDateTime DecodeTime(quint32 v) {
    LogRecord r;
    decodeFields(v, r);
    return QDateTime(QDate(r.year, r.month, r.day), QTime(r.hour, r.minute, r.second));
}

quint32 ScrambleKey(quint32 key, quint16 session, quint8 ticks) {
    quint32 reversed = 0;
    for (int i = 0; i < 32; ++i)
        reversed = reversed << 1 | ((key >> i) & 1);
    const quint32 sum = reversed + session;
    quint8 b[4] = {quint8(sum), quint8(sum >> 8), quint8(sum >> 16), quint8(sum >> 24)};
    const char salt[4] = {'Z', 'K', 'S', 'O'};
    for (int i = 0; i < 4; ++i)
        b[i] ^= quint8(salt[i]);
    // Swap the two 16-bit halves, then mix in the ticks.
    const quint8 swapped[4] = {b[2], b[3], b[0], b[1]};
    const quint8 out[4] = {quint8(swapped[0] ^ ticks), quint8(swapped[1] ^ ticks), ticks,
                           quint8(swapped[3] ^ ticks)};
    return quint32(out[0]) | quint32(out[1]) << 8 | quint32(out[2]) << 16 | quint32(out[3]) << 24;
}

QByteArray EncodeRecord(const LogRecord& r, quint16 serial, int layout) {
    const quint32 t = encodeFields(r.year, r.month, r.day, r.hour, r.minute, r.second);
    QByteArray b;
    b.reserve(layout);
    if (layout == kShortRecord) {
        AppendU32(b, r.user.toUInt());
        AppendU32(b, t);
        b += char(r.status1);
        b += char(r.status2);
        b += QByteArray(2, '\0');
        AppendU32(b, quint32(r.workCode));
        return b;
    }
    AppendU16(b, serial);
    appendText(b, r.user, 24);
    b += char(r.status1);
    AppendU32(b, t);
    b += char(r.status2);
    b += QByteArray::fromHex("00000000ff000000");
    return b;
}

bool DecodeRecords(const QByteArray& block, quint32 count, QList<LogRecord>& records) {
    records.clear();
    if (block.isEmpty())
        return true;
    const qsizetype size = count ? block.size() / count : 0;
    if ((size != kLongRecord && size != kShortRecord) || block.size() % size != 0)
        return false;
    records.reserve(block.size() / size);
    for (qsizetype at = 0; at < block.size(); at += size) {
        LogRecord r;
        if (size == kShortRecord) {
            r.user = QString::number(ReadU32(block, at));
            decodeFields(ReadU32(block, at + 4), r);
            r.status1 = quint8(block[at + 8]);
            r.status2 = quint8(block[at + 9]);
            r.workCode = int(ReadU32(block, at + 12));
        } else {
            r.user = textAt(block, at + 2, 24);
            r.status1 = quint8(block[at + 26]);
            decodeFields(ReadU32(block, at + 27), r);
            r.status2 = quint8(block[at + 31]);
        }
        if (!QDate::isValid(r.year, r.month, r.day))
            return false;
        records << r;
    }
    return true;
}

quint8 PermissionByte(int authority, bool enabled) {
    const quint8 level = authority <= 0 ? 0 : authority == 1 ? 1 : authority == 2 ? 3 : 7;
    return quint8(level << 1 | (enabled ? 0 : 1));
}

// A level mask that is not one of the four is read by its highest level.
int AuthorityOf(quint8 permission) {
    const int level = (permission >> 1) & 7;
    return level >= 4 ? 3 : level >= 2 ? 2 : level;
}

QByteArray EncodeUser(const WireUser& u) {
    QByteArray b;
    AppendU16(b, u.serial);
    b += char(PermissionByte(u.info.privilege, u.info.enabled));
    appendText(b, u.info.password, 8);
    appendText(b, u.info.name, 24);
    AppendU32(b, u.card);
    b += QByteArray::fromHex("010000000000000000");
    appendText(b, u.info.number, 9);
    b += QByteArray(15, '\0');
    return b;
}

WireUser DecodeUser(const QByteArray& b, qsizetype at) {
    WireUser u;
    u.serial = ReadU16(b, at);
    const auto permission = quint8(b[at + 2]);
    u.info.privilege = AuthorityOf(permission);
    u.info.enabled = (permission & 1) == 0;
    u.info.password = textAt(b, at + 3, 8);
    u.info.name = textAt(b, at + 11, 24);
    u.card = ReadU32(b, at + 35);
    u.info.number = textAt(b, at + 48, 9);
    return u;
}

QByteArray EncodeFreeSizes(quint32 users, quint32 records) {
    QByteArray b(kFreeSizesSize, '\0');
    qToLittleEndian(users, b.data() + 16);
    qToLittleEndian(records, b.data() + 32);
    return b;
}

} // namespace zk::proto
