#include "common/ImportRunLock.h"

#include "common/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool ImportRunLock::take(const QString& lockFile) {
    release();
    QDir().mkpath(QFileInfo(lockFile).absolutePath());
    const int fd = OpenPrivateFile(lockFile, O_RDWR | O_CREAT | O_NOFOLLOW);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    descriptor = fd;
    return true;
}

void ImportRunLock::release() {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}
