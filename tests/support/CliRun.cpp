#include "support/CliRun.h"

#include <QProcess>

QProcessEnvironment CliEnvironment(const QString& home, const QString& password) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DORVANE_HOME", home);
    env.remove("DORVANE_PASSWORD");
    if (!password.isNull())
        env.insert("DORVANE_PASSWORD", password);
    return env;
}

CliRun RunCli(const QString& program, const QStringList& args, const QString& home,
              const QString& password) {
    QProcess p;
    p.setProcessEnvironment(CliEnvironment(home, password));
    p.start(program, args);
    const bool finished = p.waitForFinished(180000);
    if (!finished)
        p.kill();
    p.waitForFinished();
    const bool normal = finished && p.exitStatus() == QProcess::NormalExit;
    return {normal ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
