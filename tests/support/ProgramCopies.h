#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// A test's own copy of a program (placed where another program starts it) and its processes.

// The processes running the executable file.
QList<pid_t> ProcessesOf(const QString& executable);

// Ends the copy's processes as a desk's shutdown does (SIGTERM, SIGKILL after ten seconds), when
// asked and on every path out of the test: a window it started stays open otherwise.
struct EndsPrograms {
    QString executable;
    ~EndsPrograms() { end(); }
    void end() const;
};
