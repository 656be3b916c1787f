#pragma once

#include "core/Session.h"
#include "db/TDmod.h"

#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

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

// A run on behalf of a user who logged in earlier with a password (a scheduled job that user
// set up): the user must still exist and hold the right (empty: none).
std::unique_ptr<CliSession> OpenRecordedUserSession(const QString& database, const QString& user,
                                                    const QString& right = QString());
// --database, or [Database] Path of the settings.
QString DatabaseOption(const QCommandLineParser& parser);

QString ReadSecretFile(const QString& path);
void PrintLine(const QString& text);

// A date option given as DD.MM.YYYY; throws CliError naming the option otherwise.
QDate DateOption(const QCommandLineParser& parser, const QString& name);

// The six code-list options --group, --department, --status, --service, --duty, --company
// (names as the windows' lists show them).
void AddCodeListOptions(QCommandLineParser& parser);
// Their codes, indexed by personnel::CodeList. A name that does not exist is refused, so a
// mistyped name never widens a selection.
std::array<std::optional<int>, 6> CodeListOptions(const QCommandLineParser& parser, TDmod& dm);

// A card-number option: at most five digits, empty when not given.
QString CardOption(const QCommandLineParser& parser, const QString& name);
