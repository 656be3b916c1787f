#include "support/PrivateServerScope.h"

#include "db/FirebirdEnvironment.h"
#include "db/PrivateServer.h"
#include "db/TDmod.h"

#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool sharedDatabases = false;

// Runs in a child of the test process: waits until every writer of the pipe is gone, which
// happens when the test process ends in any way, then ends the server named by the pid file.
[[noreturn]] void guardServer(int readEnd, const char* pidFile) {
    char byte;
    while (::read(readEnd, &byte, 1) > 0) {
    }
    char text[32] = {};
    const int fd = ::open(pidFile, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)!::read(fd, text, sizeof text - 1);
        ::close(fd);
    }
    const long pid = std::strtol(text, nullptr, 10);
    if (pid > 0) {
        ::kill(pid_t(pid), SIGTERM);
        ::sleep(5);
        ::kill(pid_t(pid), SIGKILL);
    }
    ::_exit(0);
}

} // namespace

PrivateServerScope::PrivateServerScope(const QString& folder) : installation(folder) {
    const QByteArray pidFile = QFile::encodeName(db::PrepareEngineFolder(folder).pidFile());
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
        const pid_t child = ::fork();
        if (child == 0) { // keeps nothing open but its end of the pipe
            ::close_range(3, unsigned(fds[0]) - 1, 0);
            ::close_range(unsigned(fds[0]) + 1, ~0u, 0);
            guardServer(fds[0], pidFile.constData());
        }
        ::close(fds[0]);
        watchdogPipe = fds[1];
        watchdog = child;
    }
    db::OpenLocalDatabasesThrough(folder);
}

PrivateServerScope::~PrivateServerScope() {
    db::OpenLocalDatabasesThrough(QString());
    try {
        db::PrivateServer(installation).stop();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "private server not stopped: %s\n", e.what());
    }
    if (watchdogPipe >= 0)
        ::close(watchdogPipe);
    if (watchdog > 0)
        ::waitpid(pid_t(watchdog), nullptr, 0);
}

SharedTestDatabases::SharedTestDatabases() {
    sharedDatabases = true;
}

SharedTestDatabases::~SharedTestDatabases() {
    sharedDatabases = false;
}

bool SharedTestDatabases::active() {
    return sharedDatabases;
}
