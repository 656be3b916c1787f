#pragma once

// What the benchmarks share: the process's memory as Linux reports it, and the floor of writing
// rows, the same block writes as the programs use.

#include "db/BackgroundWrites.h"
#include "db/InsertBlocks.h"
#include "db/TDmod.h"

#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

namespace bench {

// A line of /proc/self/status in megabytes: VmRSS (in use now) or VmHWM (the peak).
inline double StatusMegabytes(const QByteArray& key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

inline double CurrentMegabytes() {
    return StatusMegabytes("VmRSS");
}

inline double PeakMegabytes() {
    return StatusMegabytes("VmHWM");
}

// Counts the peak from now on, after the data set-up: VmHWM is reset to what is in use through
// clear_refs. False when the reset did not take; the peak then still holds the set-up's.
inline bool ResetPeak() {
    malloc_trim(0);
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return false;
    clear.close();
    return PeakMegabytes() <= CurrentMegabytes() + 1;
}

// A second test database made for a floor names its own folder as the program folder and forgets
// it when it goes: this puts the first one's back.
class KeepProgramFolder {
public:
    ~KeepProgramFolder() { qputenv("DORVANE_HOME", home); }

private:
    QByteArray home = qgetenv("DORVANE_HOME");
};

// Seconds to insert the rows into the table in one transaction with the block writes the
// programs use (many rows per statement, written on a thread of their own).
inline double BlockInsertSeconds(TDmod& dm, const QString& table, const QStringList& columns,
                                 const std::vector<QVariantList>& rows) {
    QElapsedTimer timer;
    timer.start();
    db::Transaction tr = dm.begin();
    db::BackgroundWrites writes;
    db::InsertBlocks blocks(tr, table, columns, &writes);
    for (const QVariantList& row : rows)
        blocks.add(row);
    blocks.flush();
    writes.wait();
    tr.commit();
    return timer.elapsed() / 1000.0;
}

} // namespace bench
