#pragma once

#include "zk-collector/TerminalControl.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The terminals' binary network protocol (TCP and UDP, port 4370): packet layout, checksum,
// time encoding, the communication-key scramble and the record and user layouts.
namespace zk::proto {

constexpr quint16 kDefaultPort = 4370;

enum Command : quint16 {
    UserWrq = 8,
    UserTempRrq = 9,
    OptionsRrq = 11,
    OptionsWrq = 12,
    AttLogRrq = 13,
    ClearData = 14,
    ClearAttLog = 15,
    DeleteUser = 18,
    ClearAdmin = 20,
    GetFreeSizes = 50,
    TmpWrite = 87,
    ChecksumBuffer = 119,
    GetTime = 201,
    SetTime = 202,
    Connect = 1000,
    Exit = 1001,
    EnableDevice = 1002,
    DisableDevice = 1003,
    RefreshData = 1013,
    RefreshOption = 1014,
    Auth = 1102,
    PrepareData = 1500,
    Data = 1501,
    FreeData = 1502,
    DataWrrq = 1503,
    DataReady = 1504,
    AckOk = 2000,
    AckError = 2001,
    AckData = 2002,
    AckUnauth = 2005,
    AckUnknown = 0xFFFF,
};

// Table numbers of a bulk read request.
constexpr quint8 kUserTable = 5;

struct Packet {
    quint16 command = 0;
    quint16 checksum = 0;
    quint16 session = 0;
    quint16 reply = 0;
    QByteArray data;
};

// Sum of the little-endian 16-bit words (an odd last byte padded with zero), the carry folded
// back once, complemented.
quint16 Checksum(const QByteArray& payloadWithoutChecksum);
// The payload: command, checksum, session, reply number, data (all little-endian).
QByteArray EncodePayload(quint16 command, quint16 session, quint16 reply,
                         const QByteArray& data = {});
// False (with a reason) when the payload is too short or its checksum does not match.
bool DecodePayload(const QByteArray& payload, Packet& packet, QString* error = nullptr);
// A TCP frame: 50 50 82 7D, the payload's length as 32-bit little-endian, the payload.
QByteArray FrameTcp(const QByteArray& payload);
constexpr int kTcpHeaderSize = 8;
bool IsTcpHeader(const QByteArray& header, quint32& payloadLength);
// A header announcing a longer payload is taken for garbage rather than waited for.
constexpr quint32 kLargestTcpPayload = 16 * 1024 * 1024;

// Takes the frames out of a TCP byte stream that arrives split or run together at any byte.
class TcpFrameReader {
public:
    enum class Result { NeedMore, Frame, Broken };
    void append(const QByteArray& bytes);
    // The payload of the next whole frame. Broken when the stream does not start with a frame
    // header or a header announces more than kLargestTcpPayload; it stays broken until cleared.
    Result next(QByteArray& payload);
    void clear();

private:
    QByteArray buffer;
    qsizetype start = 0; // bytes of `buffer` already taken
    bool broken = false;
};

quint32 EncodeTime(const QDateTime& time);
QDateTime DecodeTime(quint32 value);

// The value sent with the authentication command for a communication key.
quint32 ScrambleKey(quint32 key, quint16 session, quint8 ticks = 50);

quint16 ReadU16(const QByteArray& bytes, qsizetype at);
quint32 ReadU32(const QByteArray& bytes, qsizetype at);
void AppendU16(QByteArray& bytes, quint16 value);
void AppendU32(QByteArray& bytes, quint32 value);

// Attendance records: 40 bytes with the user number as text (colour-screen terminals) or
// 16 bytes with a numeric user number (older terminals).
constexpr int kLongRecord = 40;
constexpr int kShortRecord = 16;
QByteArray EncodeRecord(const LogRecord& record, quint16 serial, int layout);
// Splits a record block (without its length field) by the record size that `count` records
// imply; false when the size is neither layout.
bool DecodeRecords(const QByteArray& block, quint32 count, QList<LogRecord>& records);

// The permission byte of a user record: bit 0 set for a disabled user, bits 1-3 the authority
// as a level mask (user 0, enroller 1, administrator 3, super administrator 7), so that an
// enabled user's byte is 0, 2, 6 or 14 for the control's authorities 0-3.
quint8 PermissionByte(int authority, bool enabled);
int AuthorityOf(quint8 permission);

// Users: 72 bytes each.
constexpr int kUserSize = 72;
struct WireUser {
    quint16 serial = 0;
    UserInfo info;
    quint32 card = 0;
};
QByteArray EncodeUser(const WireUser& user);
WireUser DecodeUser(const QByteArray& bytes, qsizetype at);

// The 92-byte answer to GetFreeSizes: counts of users (offset 16) and records (offset 32).
constexpr int kFreeSizesSize = 92;
QByteArray EncodeFreeSizes(quint32 users, quint32 records);

} // namespace zk::proto
