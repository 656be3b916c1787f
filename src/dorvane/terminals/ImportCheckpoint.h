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
};

// The key of a file: a hash of its absolute path.
QString CheckpointKey(const QString& file);

std::optional<Checkpoint> LoadCheckpoint(TDmod& dm, const QString& fileKey);
void SaveCheckpoint(db::Transaction& tr, const Checkpoint& checkpoint);
void RemoveCheckpoint(TDmod& dm, const QString& fileKey);

} // namespace terminals
