#pragma once

#include <QString>

// One import of a transaction file at a time, whichever program of the installation runs it:
// an import holds an exclusive lock on a lock file of that transaction file for as long as it
// runs. The lock file is never removed (removing it would let a second import lock another
// file of the same name); the lock ends with the holder, even a killed one.
class ImportRunLock {
public:
    ImportRunLock() = default;
    ImportRunLock(const ImportRunLock&) = delete;
    ImportRunLock& operator=(const ImportRunLock&) = delete;
    ~ImportRunLock() { release(); }

    // False when another import holds the lock or the lock file cannot be made.
    bool take(const QString& lockFile);
    void release();

private:
    int descriptor = -1;
};
