#pragma once

#include <QString>
#include <QTextStream>

namespace zk {

// The collector without windows, for scheduled pulls. Each returns the exit code: 0 when all
// went well, 1 when a device could not be reached or read or a file could not be written.
int RunTransferAll(const QString& programFolder, QTextStream& out, QTextStream& err);
int RunUsbConversion(const QString& file, const QString& programFolder, QTextStream& out,
                     QTextStream& err);

} // namespace zk
