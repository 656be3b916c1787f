#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace zk;
using namespace zk::proto;

namespace {

// Byte sequences of the public protocol description of these terminals
// (github.com/adrobinoga/zk-protocol, protocol.md, "Checksum" test vectors; "Packet Fields").
struct Vector {
    const char* source;
    const char* payloadHex;
    quint16 command, checksum, session, reply;
    QByteArray data;
};

const Vector kVectors[] = {
    {"protocol.md checksum test vector 1: options read answer",
     "0b005a17f38d03005a4b4661636556657273696f6e00", 0x000b, 0x175a, 0x8df3, 0x0003,
     QByteArray("ZKFaceVersion", 14)},
    {"protocol.md checksum test vector 2: acknowledgement", "d007296af38d0a0009", 0x07d0, 0x6a29,
     0x8df3, 0x000a, QByteArray::fromHex("09")},
};

} // namespace

TEST(ProtocolTest, PublishedPacketsDecodeAndEncodeByteForByte) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.source);
        const QByteArray payload = QByteArray::fromHex(v.payloadHex);
        Packet p;
        ASSERT_TRUE(DecodePayload(payload, p));
        EXPECT_EQ(p.command, v.command);
        EXPECT_EQ(p.checksum, v.checksum);
        EXPECT_EQ(p.session, v.session);
        EXPECT_EQ(p.reply, v.reply);
        EXPECT_EQ(p.data, v.data);
        EXPECT_EQ(EncodePayload(v.command, v.session, v.reply, v.data).toHex(), payload.toHex());

        QByteArray broken = payload;
        broken[2] = char(broken[2] ^ 1);
        QString error;
        EXPECT_FALSE(DecodePayload(broken, p, &error));
        EXPECT_EQ(error, "checksum mismatch");
    }
    Packet p;
    EXPECT_FALSE(DecodePayload(QByteArray::fromHex("d00729"), p)) << "shorter than a header";
}

// protocol.md "Packet Fields": start 5050827d, payload size (little-endian), then the payload.
TEST(ProtocolTest, TcpFrame) {
    const QByteArray payload = QByteArray::fromHex("d007296af38d0a0009");
    EXPECT_EQ(FrameTcp(payload).toHex(), "5050827d09000000d007296af38d0a0009");
    quint32 length = 0;
    EXPECT_TRUE(IsTcpHeader(FrameTcp(payload), length));
    EXPECT_EQ(length, 9u);
    EXPECT_FALSE(IsTcpHeader(QByteArray::fromHex("5050827e09000000"), length));
}

// sections/terminal.md "Get Time": ((year%100)*12*31 + (month-1)*31 + day-1)*86400
// + (hour*60+minute)*60 + second.
TEST(ProtocolTest, TimeEncoding) {
    struct Case {
        QDateTime time;
        quint32 value;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(8, 5, 31)),
         quint32((24 * 372 + 2 * 31 + 4) * 86400 + (8 * 60 + 5) * 60 + 31)},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), 0u},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)),
         (99u * 372 + 11 * 31 + 30) * 86400u + 86399u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeTime(c.time), c.value);
        EXPECT_EQ(DecodeTime(c.value), c.time);
    }
}

TEST(ProtocolTest, RecordAndUserLayoutsRoundTrip) {
    LogRecord r;
    r.user = "123456";
    r.status1 = 15;
    r.status2 = 1;
    r.year = 2024;
    r.month = 3;
    r.day = 5;
    r.hour = 8;
    r.minute = 5;
    r.second = 31;
    for (int layout : {kLongRecord, kShortRecord}) {
        const QByteArray block = EncodeRecord(r, 7, layout) + EncodeRecord(r, 8, layout);
        ASSERT_EQ(block.size(), 2 * layout);
        QList<LogRecord> back;
        ASSERT_TRUE(DecodeRecords(block, 2, back));
        ASSERT_EQ(back.size(), 2);
        EXPECT_EQ(RecordLine(back[1]), RecordLine(r)) << layout;
        EXPECT_FALSE(DecodeRecords(block.left(block.size() - 1), 2, back));
    }
    WireUser u{3, {"0012", "Şule Öztürk", "4321", 3, false}, 777};
    const WireUser back = DecodeUser(EncodeUser(u), 0);
    EXPECT_EQ(EncodeUser(u).size(), kUserSize);
    EXPECT_EQ(quint8(EncodeUser(u)[2]), 0x0F) << "super administrator, disabled";
    EXPECT_EQ(back.serial, 3);
    EXPECT_EQ(back.info.number, "0012");
    EXPECT_EQ(back.info.name, "Şule Öztürk");
    EXPECT_EQ(back.info.password, "4321");
    EXPECT_EQ(back.info.privilege, 3);
    EXPECT_FALSE(back.info.enabled);
    EXPECT_EQ(back.card, 777u);
}

// The permission byte as terminals write it: bit 0 disabled, bits 1-3 the level mask (the older
// UDP client's own constants call 14 the administrator).
TEST(ProtocolTest, PermissionByteCarriesTheAuthorityAsALevelMask) {
    struct Case {
        int authority;
        bool enabled;
        quint8 byte;
    } cases[] = {{0, true, 0x00},  {1, true, 0x02},  {2, true, 0x06},  {3, true, 0x0E},
                 {0, false, 0x01}, {1, false, 0x03}, {2, false, 0x07}, {3, false, 0x0F}};
    for (const Case& c : cases) {
        EXPECT_EQ(PermissionByte(c.authority, c.enabled), c.byte) << c.authority;
        EXPECT_EQ(AuthorityOf(c.byte), c.authority) << int(c.byte);
        const WireUser back = DecodeUser(EncodeUser({1, {"5", "", "", c.authority, c.enabled}}), 0);
        EXPECT_EQ(back.info.privilege, c.authority);
        EXPECT_EQ(back.info.enabled, c.enabled);
    }
    // Masks no terminal writes are read by their highest level.
    EXPECT_EQ(AuthorityOf(0x04), 2);
    EXPECT_EQ(AuthorityOf(0x08), 3);
}

namespace {

QList<QByteArray> drain(TcpFrameReader& reader, TcpFrameReader::Result& last) {
    QList<QByteArray> payloads;
    QByteArray payload;
    while ((last = reader.next(payload)) == TcpFrameReader::Result::Frame)
        payloads << payload;
    return payloads;
}

} // namespace

TEST(ProtocolTest, TcpFramesAreTakenHoweverTheStreamIsCut) {
    const QList<QByteArray> payloads{EncodePayload(PrepareData, 9, 4, QByteArray(8, '\1')),
                                     EncodePayload(Data, 9, 4, QByteArray(300, '\x5a')),
                                     EncodePayload(AckOk, 9, 4)};
    QByteArray stream;
    for (const QByteArray& p : payloads)
        stream += FrameTcp(p);
    TcpFrameReader::Result last{};
    // Cut in two at every byte, and fed one byte at a time.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        TcpFrameReader reader;
        reader.append(stream.left(cut));
        QList<QByteArray> got = drain(reader, last);
        reader.append(stream.mid(cut));
        got += drain(reader, last);
        ASSERT_EQ(got, payloads) << "cut at " << cut;
        EXPECT_EQ(last, TcpFrameReader::Result::NeedMore);
    }
    TcpFrameReader reader;
    QList<QByteArray> got;
    for (char c : stream) {
        reader.append(QByteArray(1, c));
        got += drain(reader, last);
    }
    EXPECT_EQ(got, payloads);
}

TEST(ProtocolTest, ATcpStreamThatIsNotFramesIsBrokenAtItsHeader) {
    struct Case {
        const char* what;
        QByteArray header;
        TcpFrameReader::Result result;
    } cases[] = {
        {"wrong start", QByteArray::fromHex("5050827e09000000"), TcpFrameReader::Result::Broken},
        {"0x7FFFFFFF bytes announced", QByteArray::fromHex("5050827dffffff7f"),
         TcpFrameReader::Result::Broken},
        {"one byte above the largest", FrameTcp({}).left(4) + QByteArray::fromHex("01000001"),
         TcpFrameReader::Result::Broken},
        {"the largest", FrameTcp({}).left(4) + QByteArray::fromHex("00000001"),
         TcpFrameReader::Result::NeedMore},
    };
    for (const Case& c : cases) {
        TcpFrameReader reader;
        reader.append(c.header);
        QByteArray payload;
        EXPECT_EQ(reader.next(payload), c.result) << c.what;
        reader.append(FrameTcp(EncodePayload(AckOk, 1, 1)));
        EXPECT_EQ(reader.next(payload), c.result) << c.what << ": stays so";
    }
}

// Records and users as a terminal sends them, byte for byte, laid out from the public protocol
// description (sections/data-record.md "Read Attendance Records", sections/data-user.md "Read
// All User IDs") and read back by the decoders of the npm clients node-zklib 1.3.0 and
// zkteco-js 1.7.2, which agree on every field they read (those read 16-byte records' user
// number as 16 bits, so the record with user 123456 rests on the description alone).
TEST(ProtocolTest, RecordsDecodeAndEncodeByteForByte) {
    struct Case {
        const char* hex;
        int layout;
        quint16 serial; // 40-byte records only
        const char* user;
        int status1, status2, workCode;
        QDateTime time;
    };
    const Case cases[] = {
        {"07003132333435360000000000000000000000000000000000000fcbc4512e0100000000ff000000",
         kLongRecord, 7, "123456", 15, 1, 0, QDateTime(QDate(2024, 3, 5), QTime(8, 5, 31))},
        {"ffff31323334353637383900000000000000000000000000000001000000000000000000ff000000",
         kLongRecord, 65535, "123456789", 1, 0, 0, QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
        {"409c0000ffbf4d3d0401000000000000", kShortRecord, 0, "40000", 4, 1, 0,
         QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59))},
        {"40e20100cbc4512e0f00000003000000", kShortRecord, 0, "123456", 15, 0, 3,
         QDateTime(QDate(2024, 3, 5), QTime(8, 5, 31))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        ASSERT_EQ(bytes.size(), c.layout);
        QList<LogRecord> records;
        ASSERT_TRUE(DecodeRecords(bytes, 1, records));
        ASSERT_EQ(records.size(), 1);
        const LogRecord& r = records[0];
        EXPECT_EQ(r.user, c.user);
        EXPECT_EQ(r.status1, c.status1);
        EXPECT_EQ(r.status2, c.status2);
        EXPECT_EQ(QDateTime(QDate(r.year, r.month, r.day), QTime(r.hour, r.minute, r.second)),
                  c.time);
        if (c.layout == kShortRecord) {
            EXPECT_EQ(r.workCode, c.workCode);
        }
        EXPECT_EQ(EncodeRecord(r, c.serial, c.layout).toHex(), bytes.toHex());
    }
}

// The permission byte: bit 0 disables the user, bits 1-3 are the level (000 common, 001
// enroller, 011 administrator, 111 super administrator); the level's number in UserInfo is
// pinned above. Here: a user read keeps its byte when written back, and the levels differ.
TEST(ProtocolTest, UsersDecodeAndEncodeByteForByte) {
    struct Case {
        const char* hex;
        bool encodes; // false: an 8-character password or 9-character number, read only
        quint16 serial;
        quint8 permission;
        const char* password;
        const char* name;
        quint32 card;
        const char* number;
    };
    const Case cases[] = {
        {"03000e343332310000000053756c65204f7a7475726b000000000000000000000000000903000001000000"
         "0000000000303031320000000000000000000000000000000000000000",
         true, 3, 0x0E, "4321", "Sule Ozturk", 777, "0012"},
        {"ffff0100000000000000000000000000000000000000000000000000000000000000000000000001000000"
         "0000000000313233343536373800000000000000000000000000000000",
         true, 65535, 0x01, "", "", 0, "12345678"},
        {"0201063939390000000000416c692056656c69000000000000000000000000000000000403020101000000"
         "0000000000370000000000000000000000000000000000000000000000",
         true, 258, 0x06, "999", "Ali Veli", 0x01020304, "7"},
        {"01000200000000000000004b61796974636900000000000000000000000000000000000500000001000000"
         "0000000000350000000000000000000000000000000000000000000000",
         true, 1, 0x02, "", "Kayitci", 5, "5"},
        {"09000f3132333435363738414141414141414141414141414141414141414141414100ffffffff01000000"
         "0000000000313233343536373839000000000000000000000000000000",
         false, 9, 0x0F, "12345678", "AAAAAAAAAAAAAAAAAAAAAAA", 0xFFFFFFFF, "123456789"},
    };
    std::map<quint8, int> levels; // permission byte without bit 0 → level read
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const QByteArray bytes = QByteArray::fromHex(c.hex);
        ASSERT_EQ(bytes.size(), kUserSize);
        const WireUser u = DecodeUser(QByteArray(5, 'x') + bytes, 5);
        EXPECT_EQ(u.serial, c.serial);
        EXPECT_EQ(u.info.enabled, (c.permission & 1) == 0);
        EXPECT_EQ(u.info.password, c.password);
        EXPECT_EQ(u.info.name, c.name);
        EXPECT_EQ(u.card, c.card);
        EXPECT_EQ(u.info.number, c.number);
        levels[c.permission & 0x0E] = u.info.privilege;
        if (c.encodes) {
            EXPECT_EQ(EncodeUser(u).toHex(), bytes.toHex());
        }
    }
    EXPECT_EQ(levels.at(0x00), UserInfo().privilege) << "a common user";
    std::set<int> distinct;
    for (const auto& [permission, level] : levels)
        distinct.insert(level);
    EXPECT_EQ(distinct.size(), levels.size());
}

// The communication key as sent with the authentication command, worked out by hand from the
// public description of the scramble: the key's 32 bits reversed, the session added, the bytes
// XORed with "ZKSO", the 16-bit halves swapped, then bytes 0, 1 and 3 XORed with the ticks and
// byte 2 replaced by them.
TEST(ProtocolTest, CommunicationKeyScrambleByteForByte) {
    struct Case {
        quint32 key;
        quint16 session;
        quint8 ticks;
        const char* sent;
    };
    const Case cases[] = {
        {0, 0, 50, "617d3279"},          {1, 0, 50, "61fd3279"},
        {12345, 0x8df3, 50, "6de132f4"}, {999999, 0xffff, 50, "22813296"},
        {12345, 0x8df3, 0, "5fd300c6"},
    };
    for (const Case& c : cases) {
        QByteArray sent;
        AppendU32(sent, ScrambleKey(c.key, c.session, c.ticks));
        EXPECT_EQ(sent.toHex(), c.sent) << c.key << " " << c.session << " " << int(c.ticks);
    }
}
