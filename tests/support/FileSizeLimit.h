#pragma once

#include <QProcess>

#include <csignal>
#include <sys/resource.h>

// Starts of `process` get a file size limit: a write beyond `bytes` fails (EFBIG) as on a full
// disk, and the process is not stopped by SIGXFSZ. Only the started program is limited.
inline void LimitFileSize(QProcess& process, rlim_t bytes) {
    process.setChildProcessModifier([bytes] {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    });
}
