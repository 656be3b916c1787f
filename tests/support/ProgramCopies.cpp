#include "support/ProgramCopies.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>

QList<pid_t> ProcessesOf(const QString& executable) {
    QList<pid_t> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (number && QFileInfo("/proc/" + entry + "/exe").symLinkTarget() == executable)
            pids << pid;
    }
    return pids;
}

void EndsPrograms::end() const {
    for (const pid_t pid : ProcessesOf(executable))
        ::kill(pid, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    while (!ProcessesOf(executable).isEmpty() && timer.elapsed() < 10000)
        QThread::msleep(100);
    for (const pid_t pid : ProcessesOf(executable))
        ::kill(pid, SIGKILL);
}
