#pragma once

#include "support/TestDatabase.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The environment of a command-line run in the program folder home: DORVANE_HOME and the
// password in DORVANE_PASSWORD (left out when password is null).
QProcessEnvironment CliEnvironment(const QString& home,
                                   const QString& password = TestDatabase::kAdminPassword);

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program with the arguments in that environment and waits for its end; code is -1
// when it did not end by itself within three minutes. The private server the program started
// is stopped afterwards unless the test shares it (PrivateServerScope).
CliRun RunCli(const QString& program, const QStringList& args, const QString& home,
              const QString& password = TestDatabase::kAdminPassword);
