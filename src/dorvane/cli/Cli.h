#pragma once

#include "core/Session.h"
#include "db/TDmod.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A subcommand of dorvane-cli. Each file that defines one registers it with a
// static CliRegistration, so main() knows every command without a central list.
struct CliCommand {
    QString name;
    QString summary;
    std::function<int(const QStringList& arguments)> run;
};

struct CliRegistration {
    explicit CliRegistration(CliCommand command);
};

const std::vector<CliCommand>& CliCommands();

// An error that ends the command with its message on standard error and exit code 1.
struct CliError {
    QString message;
};

// The options every command that works on a database takes: --database, --user,
// --password-file (or DORVANE_PASSWORD).
void AddConnectionOptions(QCommandLineParser& parser);

// A logged-in run: the database opened, the user checked, the right checked.
struct CliSession {
    TDmod dm;
    std::unique_ptr<Session> session;
};

// Opens the database named by --database or the settings, logs the user in and checks
// the right (empty: none). Throws CliError with the program's Turkish message.
std::unique_ptr<CliSession> OpenCliSession(const QCommandLineParser& parser,
                                           const QString& right = QString());

QString ReadSecretFile(const QString& path);
void PrintLine(const QString& text);
