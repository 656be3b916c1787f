#pragma once

#include "db/TDmod.h"

#include <QString>

#include <cstdint>

namespace db {

// What a user reads when the engine fails in a way the user can meet (connection lost, server
// not answering or not reachable, disk full, name or password refused, an update conflict,
// rights missing): Turkish words instead of the engine's own text, which goes to the engine
// log (EngineLogFile) for support. Any other failure keeps the engine's text: it is the
// program's own fault and the text is what a developer needs. status is the engine's status
// vector; connecting tells a failure while the connection is made from one on an open one.
DbError EngineError(const intptr_t* status, const QString& engineText, bool connecting = false);

// Whether the error says the connection to the server is gone (a cut link, a frozen server the
// watch gave up on, a server restarted or stopped): it cannot be used again, only opened anew.
bool ConnectionGone(const DbError& error);

// Appends a line to the engine log of this installation (owner-only): the time, the program
// and the engine's text. Never throws.
void LogEngineText(const QString& engineText);
QString EngineLogFile();

} // namespace db
