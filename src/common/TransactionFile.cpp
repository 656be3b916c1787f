#include "common/TransactionFile.h"

#include "common/PrivateFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool lockWithin(int fd, int waitMs) {
    if (waitMs < 0)
        return ::flock(fd, LOCK_EX) == 0;
    QElapsedTimer timer;
    timer.start();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (timer.elapsed() >= waitMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The path may have been replaced between open and lock: the lock must be on the file the
// path names now.
bool stillNamesSameFile(int fd, const QByteArray& path) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

TransactionFileLock::TransactionFileLock(TransactionFileLock&& other) noexcept
    : descriptor(other.descriptor) {
    other.descriptor = -1;
}

TransactionFileLock& TransactionFileLock::operator=(TransactionFileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor = other.descriptor;
        other.descriptor = -1;
    }
    return *this;
}

TransactionFileLock::~TransactionFileLock() {
    release();
}

void TransactionFileLock::release() {
    if (descriptor >= 0) {
        ::flock(descriptor, LOCK_UN);
        ::close(descriptor);
        descriptor = -1;
    }
}

bool TransactionFileLock::acquire(const QString& path, int waitMs, bool create, QString* error) {
    release();
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The lines are personal data: a new file is private (the collectors make it).
        const int fd = OpenPrivateFile(path, O_RDWR | O_NOFOLLOW | (create ? O_CREAT : 0));
        if (fd < 0) {
            setError(error, QStringLiteral("\"%1\" açılamadı: %2").arg(path, systemError()));
            return false;
        }
        if (!lockWithin(fd, waitMs)) {
            ::close(fd);
            setError(error,
                     QStringLiteral("\"%1\" başka bir program tarafından kullanılıyor.").arg(path));
            return false;
        }
        if (stillNamesSameFile(fd, name)) {
            descriptor = fd;
            return true;
        }
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    setError(error, QStringLiteral("\"%1\" kilitlenemedi.").arg(path));
    return false;
}

bool AppendToTransactionFile(const QString& path, const QByteArray& lines, QString* error,
                             int waitMs, const AppendConfirmation& confirm) {
    TransactionFileLock lock;
    if (!lock.acquire(path, waitMs, true, error))
        return false;
    const int fd = lock.fd();
    const off_t start = ::lseek(fd, 0, SEEK_END);
    if (start < 0) {
        setError(error, QStringLiteral("\"%1\" yazılamadı: %2").arg(path, systemError()));
        return false;
    }
    // A writer killed in the middle of its lines leaves a line without its end: the new lines
    // must not continue it.
    char last = '\n';
    const bool endsInLine =
        start > 0 && !lines.isEmpty() && ::pread(fd, &last, 1, start - 1) == 1 && last != '\n';
    const QByteArray bytes = endsInLine ? "\r\n" + lines : lines;
    const auto takeBack = [&] {
        [[maybe_unused]] const int undone = ::ftruncate(fd, start);
        [[maybe_unused]] const int flushed = ::fdatasync(fd);
        return false;
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setError(error, QStringLiteral("\"%1\" yazılamadı: %2").arg(path, systemError()));
            return takeBack();
        }
        done += n;
    }
    if (::fdatasync(fd) != 0) {
        setError(error, QStringLiteral("\"%1\" diske yazılamadı: %2").arg(path, systemError()));
        return takeBack();
    }
    if (confirm && !confirm(error))
        return takeBack();
    return true;
}
