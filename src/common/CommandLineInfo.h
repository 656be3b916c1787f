#pragma once

#include <QString>

#include <optional>

// "--help" (or "-h") and "--version" of the suite's programs, answered on standard output
// before any window or database is touched.
namespace cli_info {

// The suite's version, the same for every program of one build.
QString SuiteVersion();

// When the command line asks for help or the version, prints it (help: the usage text;
// version: program name and version) and gives the exit code 0; otherwise nothing.
std::optional<int> Answer(int argc, char** argv, const QString& program, const QString& usage);

} // namespace cli_info
