#include "EmulatorProcess.h"

#include <QElapsedTimer>

EmulatorProcess::EmulatorProcess(const QString& folder, const QStringList& extra) {
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(ZK_EMULATOR, QStringList{"--listen", "127.0.0.1:0", "--device", folder} + extra);
    QElapsedTimer t;
    t.start();
    while (!process.canReadLine() && t.elapsed() < 10000 && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(200);
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    if (line.startsWith("dinleniyor "))
        listeningPort = quint16(line.section(':', -1).toUInt());
}

EmulatorProcess::~EmulatorProcess() {
    process.kill();
    process.waitForFinished(5000);
}
