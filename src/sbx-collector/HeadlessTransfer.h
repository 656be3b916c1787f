#pragma once

#include <QStringList>

namespace sbx {

// `sbx-collector --transfer ...`: the transfer of every selected device without a window.
// Returns the exit code.
int RunHeadlessTransfer(const QString& programFolder, const QStringList& arguments);

// The text of --help.
QString CommandLineHelp();

} // namespace sbx
