#pragma once

#include "db/TDmod.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace terminals {

// Running FNV-1a hash of the bytes of a file handled so far.
class PrefixHash {
public:
    void add(const char* data, qint64 size);
    QString text() const;

private:
    quint64 value = 14695981039346656037ull;
};

// The PrefixHash text of the first size bytes.
QString PrefixHashOf(const QByteArray& bytes, qint64 size);

// The state of an import after the bytes handled so far.
struct ImportState {
    QString lastCard = "Not";
    int lastMinute = 0;
    int openRow = -1;
    int lastGroup = 0; // the group of the last accepted person; 0: none yet
};

// Progress of an interrupted import of one file, committed with the lines it covers.
struct Checkpoint {
    QString fileKey;
    QString type;
    qint64 offset = 0;     // bytes of the file handled
    qint64 lines = 0;      // lines handled
    QString hash;          // PrefixHash of those bytes
    qint64 sideLength = 0; // bytes of the side file that belong to them
    ImportState state;
    // The part of the transaction file the run covers and its hash. Equal to offset and hash
    // when the lines are read from the transaction file itself, not from a sorted copy.
    qint64 sourceLength = 0;
    QString sourceHash;
    std::optional<qint64> keptLength; // set while that part is being cut off the file
};

// The key of a file: a hash of its path with links resolved.
QString CheckpointKey(const QString& file);
// The lock file (common/ImportRunLock.h) that every import of the file with this key takes,
// in Temp of the installation's program folder: imports of the main program and of Gatrova
// share the file's checkpoint row, so they exclude each other.
QString ImportLockFile(const QString& programFolder, const QString& fileKey);

std::optional<Checkpoint> LoadCheckpoint(TDmod& dm, const QString& fileKey);
void SaveCheckpoint(db::Transaction& tr, const Checkpoint& checkpoint);
void RemoveCheckpoint(TDmod& dm, const QString& fileKey);

} // namespace terminals
