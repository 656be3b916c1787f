// The import's reading of a transaction file: the lines from an offset up to a limit, as the
// import takes them (a file growing meanwhile, a last piece without a line end), each cut by
// the layout the import then applies. The rest of a line's way (cards, pairs) goes through the
// database and is not fuzzed here.
#include "FuzzSupport.h"

#include "common/Win1254.h"
#include "terminals/ImportFile.h"
#include "terminals/TerminalTypes.h"

#include <QDate>

#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

using namespace terminals;

namespace {

// The file as an anonymous memory file: nothing is written to disk.
int memoryFile(const QByteArray& content) {
    const int fd = memfd_create("fuzz-import", 0);
    if (fd < 0 || ::write(fd, content.constData(), size_t(content.size())) != content.size())
        std::abort();
    return fd;
}

void readLines(int fd, qint64 offset, qint64 limit, bool toLimit, const TerminalType& type) {
    PrefixHash hash;
    LineReader reader(fd, offset, hash);
    QByteArray raw;
    while (reader.next(limit, raw, toLimit)) {
        if (raw.size() > kLongestLine || reader.offset() > limit)
            std::abort();
        const LineFields f = CutLine(FromWin1254(raw), type);
        LineMinutes(f.timeText);
        LineDate(f.dateText);
    }
}

// The layout of the lines the terminal collector writes ("00012 03/04/2024 08:05 01 00 01").
TerminalType collectorLineType() {
    TerminalType t;
    t.card = {1, 5};
    t.day = {7, 2};
    t.month = {10, 2};
    t.year = {13, 4};
    t.hour = {18, 2};
    t.minute = {21, 2};
    t.terminal = {24, 2};
    t.key = {30, 2};
    t.entryKeys = {"00", "", "", ""};
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int offsetByte = in.byte();
    const int limitByte = in.byte();
    const bool toLimit = in.byte() & 1;
    const QByteArray content = in.rest();
    const qint64 length = content.size();
    const qint64 offset = length ? offsetByte % (length + 1) : 0;
    const qint64 limit = limitByte == 0xFF ? length : offset + limitByte % (length - offset + 1);

    const int fd = memoryFile(content);
    readLines(fd, offset, limit, toLimit, collectorLineType());
    EndOfLastLine(fd, length);
    HashOfFileRange(fd, offset, limit);
    ::close(fd);
    return 0;
}
