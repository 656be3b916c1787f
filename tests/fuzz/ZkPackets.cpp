// The terminals' network packets: a TCP byte stream arriving in pieces of any size, the frames
// taken out of it, and each payload (or the whole input as one UDP datagram) decoded, with the
// time a clock answer carries.
#include "FuzzSupport.h"

#include "zk-collector/Protocol.h"

using namespace zk::proto;

namespace {

void decode(const QByteArray& payload) {
    Packet packet;
    if (DecodePayload(payload, packet) && packet.data.size() >= 4)
        DecodeTime(ReadU32(packet.data, 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int pieceSize = in.byte() % 64 + 1;
    const QByteArray stream = in.rest();
    decode(stream);

    TcpFrameReader reader;
    for (qsizetype at = 0; at < stream.size(); at += pieceSize) {
        reader.append(stream.mid(at, pieceSize));
        QByteArray payload;
        TcpFrameReader::Result result;
        while ((result = reader.next(payload)) == TcpFrameReader::Result::Frame)
            decode(payload);
        if (result == TcpFrameReader::Result::Broken)
            break;
    }
    return 0;
}
