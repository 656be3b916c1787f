#pragma once

#include "terminals/ImportCheckpoint.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Reading a transaction file line by line without holding it in memory, and cutting the imported
// part off its front in place (the collectors keep appending to the same file, so it is never
// replaced). The caller holds the file's lock (common/TransactionFile.h) while it cuts.
namespace terminals {

// Bytes of a line kept for the import; the fields of a layout lie within the first 198.
constexpr qsizetype kLongestLine = 4096;

// The lines of a file from an offset, read in blocks. CR LF, LF and a lone CR end a line alike.
// A line longer than kLongestLine keeps its first kLongestLine bytes; the rest is skipped.
class LineReader {
public:
    // hash holds the PrefixHash of the bytes before offset and follows every line taken.
    LineReader(int fd, qint64 offset, PrefixHash& hash);

    // The next line that ends before limit, without its line end; false when what is left
    // before limit has no line end. With toLimit, that last piece is taken as a line too.
    bool next(qint64 limit, QByteArray& line, bool toLimit = false);
    // Just past the last line taken.
    qint64 offset() const { return lineStart; }

private:
    bool haveByteAt(qint64 position, qint64 limit);
    void takeLine(QByteArray& line);

    int fd;
    PrefixHash& hash;
    qint64 lineStart;
    qint64 scanned;
    QByteArray head;
    PrefixHash lineHash;
    bool afterCr = false;
    QByteArray buffer;
    qint64 bufferStart = 0;
};

// The size of an open file; -1 on an error.
qint64 FileSizeOf(int fd);
// The PrefixHash of the bytes [from, to) of an open file; none when it is shorter.
std::optional<PrefixHash> HashOfFileRange(int fd, qint64 from, qint64 to);
std::optional<PrefixHash> HashOfFileStart(int fd, qint64 size);
// Just past the last line end (LF or CR) among the first size bytes; 0 when there is none.
qint64 EndOfLastLine(int fd, qint64 size);
// Copies the bytes [from, from + length) of one open file to another at an offset.
bool CopyFileRange(int from, qint64 fromOffset, qint64 length, int to, qint64 toOffset);

// Removes the first `cut` bytes of the transaction file in place; the caller holds its lock.
// The bytes after them are first saved in keptPath (flushed to disk), `journal` records in the
// checkpoint that a cut is under way, then they are written over the start of the file and the
// file is shortened. A crash at any moment is mended by RepairCut.
bool CutTransactionFile(int fd, qint64 cut, const QString& keptPath,
                        const std::function<void()>& journal, QString* error);
// After a crash during a cut, with the file locked again: the collectors may have appended
// since. When the file was not yet shortened, the cut is done again keeping the saved bytes
// and the appended ones; otherwise it already holds exactly those.
bool RepairCut(int fd, const QString& keptPath, QString* error);

} // namespace terminals
