#include "support/CliRun.h"

#include "db/FirebirdEnvironment.h"
#include "db/PrivateServer.h"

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
    // The program started the private server of home; unless this test shares it (a
    // PrivateServerScope of home), nothing is left running after the program.
    if (db::LocalServerInstallation() != home) {
        try {
            db::PrivateServer(home).stop();
        } catch (const db::DbError&) {
        }
    }
    const bool normal = finished && p.exitStatus() == QProcess::NormalExit;
    return {normal ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
