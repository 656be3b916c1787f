#pragma once

#include <QProcess>
#include <QStringList>

// A terminal emulator serving a folder on 127.0.0.1 at a free port; ended when it goes out of
// scope, whatever path the test takes.
class EmulatorProcess {
public:
    explicit EmulatorProcess(const QString& folder, const QStringList& extra = {});
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    quint16 port() const { return listeningPort; }

private:
    QProcess process;
    quint16 listeningPort = 0;
};
