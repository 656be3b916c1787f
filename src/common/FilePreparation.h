#pragma once

#include <QString>

// Preparation of a transaction file before an import: sorting its lines by time, keeping a copy
// of them, and the terminal database transfer. Behaviour and choices: src/common/README.md.

// Where one number stands in a line: 1-based position of its first character and its number of
// characters. A field of length 0 counts as the value 0.
struct FieldPosition {
    int start = 1;
    int length = 1;
};

struct TimeFieldPositions {
    FieldPosition year;
    FieldPosition month;
    FieldPosition day;
    FieldPosition hour;
    FieldPosition minute;
    FieldPosition second;
};

// Outcome of a preparation step; message is a Turkish text for the user when ok is false.
struct PrepResult {
    bool ok = true;
    QString message;

    static PrepResult success() { return {}; }
    static PrepResult failure(const QString& message) { return {false, message}; }
};

// Non-zero when the program runs on a supported operating system (Linux: 1).
int GetOS();

// Called at the start of every import; there is nothing to prepare on this system.
void Extra();

// Puts the lines of the transaction file in time order (stable: lines of equal time keep their
// order). Lines whose time cannot be read follow, in their file order; blank lines are dropped.
// The file is replaced atomically; each line keeps its own bytes and line end.
PrepResult pOrders(const QString& fileName, const TimeFieldPositions& positions);

// Appends the bytes of the transaction file to the copy file (created when missing), with a line
// end between when the copy file does not end with one.
PrepResult pCopyFile(const QString& transactionFile, const QString& copyFile);

// No reader of the terminals' Access databases exists on this system: always fails with a message
// for the user and writes nothing.
PrepResult pMSAccessTransfer(const QString& database, const QString& transferFile,
                             const QString& backupFolder);
