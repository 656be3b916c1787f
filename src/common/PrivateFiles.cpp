#include "common/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void closeToOthers(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if (st.st_mode & S_IRWXO)
        ::fchmod(fd, st.st_mode & 07777 & ~S_IRWXO);
}

int openFlags(QIODevice::OpenMode mode) {
    if (mode & QIODevice::ReadOnly)
        return O_RDWR | O_CREAT | ((mode & QIODevice::Append) ? O_APPEND : 0);
    if (mode & QIODevice::Append)
        return O_WRONLY | O_CREAT | O_APPEND;
    return O_WRONLY | O_CREAT | O_TRUNC;
}

} // namespace

mode_t PrivateFileMode(const QString& folder) {
    struct stat st {};
    const bool groupShared = ::stat(QFile::encodeName(folder).constData(), &st) == 0 &&
                             S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID);
    return groupShared ? 0660 : 0600;
}

int OpenPrivateFile(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    flags |= O_CLOEXEC;
    const bool create = flags & O_CREAT;
    const bool exclusive = flags & O_EXCL;
    const mode_t mode = PrivateFileMode(QFileInfo(path).absolutePath());
    // A file made here gets the mode exactly; one that exists keeps its owner's and group's
    // permissions. The loop ends when another process makes or removes the file meanwhile.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!exclusive) {
            const int fd = ::open(name.constData(), flags & ~O_CREAT);
            if (fd >= 0) {
                closeToOthers(fd);
                return fd;
            }
            if (errno != ENOENT || !create)
                return -1;
        }
        const int fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode);
            return fd;
        }
        if (errno != EEXIST || exclusive)
            return -1;
    }
    return -1;
}

bool OpenPrivateFile(QFile& file, QIODevice::OpenMode mode) {
    const int fd = OpenPrivateFile(file.fileName(), openFlags(mode));
    if (fd < 0)
        return false;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}
