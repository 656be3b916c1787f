#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Transaction files are shared between the collectors, which append lines, and the imports,
// which read them and empty them. Every program holds an advisory lock (flock) on such a file
// for the moment it touches it, so that no line is lost or read twice, and nobody replaces the
// file: it is appended to, or cut in place, under the lock.
class TransactionFileLock {
public:
    TransactionFileLock() = default;
    TransactionFileLock(const TransactionFileLock&) = delete;
    TransactionFileLock& operator=(const TransactionFileLock&) = delete;
    TransactionFileLock(TransactionFileLock&& other) noexcept;
    TransactionFileLock& operator=(TransactionFileLock&& other) noexcept;
    ~TransactionFileLock();

    // Opens the file for reading and writing (creating it when `create` is set) and takes the
    // exclusive lock, waiting at most waitMs milliseconds (-1: as long as it takes, 0: not at
    // all). The lock is on the file that the path names when it is granted.
    bool acquire(const QString& path, int waitMs, bool create, QString* error = nullptr);
    bool isLocked() const { return descriptor >= 0; }
    int fd() const { return descriptor; }
    void release();

private:
    int descriptor = -1;
};

// Appends whole lines to a transaction file under its lock, on a line of their own when the
// file's last line has no end, and flushes them to disk before the lock is released. On a
// failure nothing of `lines` stays in the file.
//
// `confirm`, when given, runs under the lock once the lines are on disk: what it records (a
// device marking its records delivered) then never precedes the lines, and the import cannot
// take the lines before it is done. When it returns false (with *error set) the lines are
// taken out of the file again.
using AppendConfirmation = std::function<bool(QString* error)>;
bool AppendToTransactionFile(const QString& path, const QByteArray& lines, QString* error = nullptr,
                             int waitMs = 60000, const AppendConfirmation& confirm = {});
