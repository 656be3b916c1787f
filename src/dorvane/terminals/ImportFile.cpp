#include "terminals/ImportFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace terminals {

namespace {

constexpr qint64 kBlock = 1 << 20;

qint64 readAt(int fd, char* data, qint64 size, qint64 offset) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

bool writeAt(int fd, const char* data, qint64 size, qint64 offset) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QString systemError(const QString& what) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Makes the file hold `prefix` followed by its bytes [from, size). The new content is kept
// first in keptPath behind a header line with the size and the hash of the bytes
// [new length, size), which stay untouched until the file is shortened: after a crash,
// RepairCut tells by them whether the file was shortened. Then `journal` marks the cut, the new
// content is written over the start of the file and the file is shortened to it.
bool replaceContent(int fd, qint64 size, qint64 from, const QByteArray& prefix,
                    const QString& keptPath, const std::function<void()>& journal, QString* error);

} // namespace

LineReader::LineReader(int fd, qint64 offset, PrefixHash& hash)
    : fd(fd), hash(hash), lineStart(offset), scanned(offset), lineHash(hash) {}

bool LineReader::haveByteAt(qint64 position, qint64 limit) {
    if (position >= limit)
        return false;
    if (position >= bufferStart && position < bufferStart + buffer.size())
        return true;
    buffer.resize(qsizetype(std::min(kBlock, limit - position)));
    buffer.resize(qsizetype(readAt(fd, buffer.data(), buffer.size(), position)));
    bufferStart = position;
    return !buffer.isEmpty();
}

void LineReader::takeLine(QByteArray& line) {
    line = head;
    head.clear();
    hash = lineHash;
    lineStart = scanned;
    afterCr = false;
}

bool LineReader::next(qint64 limit, QByteArray& line, bool toLimit) {
    for (;;) {
        if (!haveByteAt(scanned, limit)) {
            // A CR at the end of what can be read ends its line; an LF that follows later
            // only adds an empty line.
            if (afterCr || (toLimit && scanned > lineStart)) {
                takeLine(line);
                return true;
            }
            return false;
        }
        const char* data = buffer.constData() + (scanned - bufferStart);
        const qint64 available = std::min(bufferStart + buffer.size(), limit) - scanned;
        if (afterCr) {
            if (data[0] == '\n') {
                lineHash.add(data, 1);
                ++scanned;
            }
            takeLine(line);
            return true;
        }
        qint64 n = 0;
        while (n < available && data[n] != '\n' && data[n] != '\r')
            ++n;
        head.append(data, qsizetype(std::min<qint64>(n, kLongestLine - head.size())));
        lineHash.add(data, n);
        scanned += n;
        if (n == available)
            continue;
        lineHash.add(data + n, 1);
        ++scanned;
        if (data[n] == '\r') {
            afterCr = true;
            continue;
        }
        takeLine(line);
        return true;
    }
}

qint64 FileSizeOf(int fd) {
    struct stat s {};
    return ::fstat(fd, &s) == 0 ? qint64(s.st_size) : -1;
}

std::optional<PrefixHash> HashOfFileRange(int fd, qint64 from, qint64 to) {
    PrefixHash h;
    QByteArray block(qsizetype(std::clamp<qint64>(to - from, 1, kBlock)), Qt::Uninitialized);
    for (qint64 done = from; done < to;) {
        const qint64 n = readAt(fd, block.data(), std::min<qint64>(block.size(), to - done), done);
        if (n <= 0)
            return std::nullopt;
        h.add(block.constData(), n);
        done += n;
    }
    return h;
}

std::optional<PrefixHash> HashOfFileStart(int fd, qint64 size) {
    return HashOfFileRange(fd, 0, size);
}

qint64 EndOfLastLine(int fd, qint64 size) {
    QByteArray block(qsizetype(kBlock), Qt::Uninitialized);
    for (qint64 end = size; end > 0;) {
        const qint64 start = std::max<qint64>(0, end - kBlock);
        const qint64 n = readAt(fd, block.data(), end - start, start);
        if (n != end - start)
            return 0;
        for (qint64 i = n - 1; i >= 0; --i)
            if (block[qsizetype(i)] == '\n' || block[qsizetype(i)] == '\r')
                return start + i + 1;
        end = start;
    }
    return 0;
}

bool CopyFileRange(int from, qint64 fromOffset, qint64 length, int to, qint64 toOffset) {
    QByteArray block(qsizetype(std::min(kBlock, std::max<qint64>(length, 1))), Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        const qint64 n = readAt(from, block.data(), std::min<qint64>(block.size(), length - done),
                                fromOffset + done);
        if (n <= 0 || !writeAt(to, block.constData(), n, toOffset + done))
            return false;
        done += n;
    }
    return true;
}

namespace {

bool replaceContent(int fd, qint64 size, qint64 from, const QByteArray& prefix,
                    const QString& keptPath, const std::function<void()>& journal, QString* error) {
    const qint64 length = prefix.size() + size - from;
    const auto untouched = HashOfFileRange(fd, length, size);
    if (!untouched)
        return fail(error, systemError(QStringLiteral("Aktarım dosyası")));
    const QString temporary = keptPath + ".yeni";
    const QByteArray name = QFile::encodeName(temporary);
    const int kept =
        ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (kept < 0)
        return fail(error, systemError(temporary));
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{kept};
    const QByteArray header = QByteArray::number(size) + ' ' + untouched->text().toLatin1() + '\n';
    const QByteArray start = header + prefix;
    bool ok = writeAt(kept, start.constData(), start.size(), 0) &&
              CopyFileRange(fd, from, size - from, kept, start.size()) && ::fsync(kept) == 0 &&
              ::rename(name.constData(), QFile::encodeName(keptPath).constData()) == 0;
    if (ok) {
        journal();
        ok = CopyFileRange(kept, header.size(), length, fd, 0) && ::fdatasync(fd) == 0 &&
             ::ftruncate(fd, length) == 0 && ::fdatasync(fd) == 0;
    }
    return ok || fail(error, systemError(QStringLiteral("Aktarım dosyası")));
}

} // namespace

bool CutTransactionFile(int fd, qint64 cut, const QString& keptPath,
                        const std::function<void()>& journal, QString* error) {
    const qint64 size = FileSizeOf(fd);
    if (size < cut)
        return fail(error, QStringLiteral("Aktarım dosyası beklenenden kısa."));
    return cut == 0 || replaceContent(fd, size, cut, {}, keptPath, journal, error);
}

bool RepairCut(int fd, const QString& keptPath, QString* error) {
    QFile kept(keptPath);
    if (!kept.exists())
        return true;
    if (!kept.open(QIODevice::ReadOnly))
        return fail(error, systemError(keptPath));
    const QList<QByteArray> header = kept.readLine().trimmed().split(' ');
    const QByteArray keptBytes = kept.readAll();
    if (header.size() != 2)
        return fail(error, QStringLiteral("%1 bozuk.").arg(keptPath));
    const qint64 sizeBefore = header[0].toLongLong();
    const qint64 size = FileSizeOf(fd);
    const auto untouched = HashOfFileRange(fd, keptBytes.size(), sizeBefore);
    if (size < sizeBefore || !untouched || untouched->text().toLatin1() != header[1])
        return true; // the file was cut: it holds the kept bytes and what came since
    return replaceContent(
        fd, size, sizeBefore, keptBytes, keptPath, [] {}, error);
}

} // namespace terminals
