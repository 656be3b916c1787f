#include "zk-collector/Protocol.h"
#include "zk-collector/SimulatedTerminal.h"

#include <gtest/gtest.h>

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
