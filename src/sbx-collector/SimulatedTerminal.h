#pragma once

#include "TerminalLink.h"

// A terminal kept in a folder (see README.md for the files), reached through the address
// "sim:FOLDER". It behaves as the collector expects a terminal to, so that every operation of
// the program can run without hardware.
namespace sbx {

inline constexpr const char* kSimulatedPrefix = "sim:";

std::unique_ptr<TerminalLink> OpenSimulatedTerminal(const LinkRequest& request, QString* error);

} // namespace sbx
