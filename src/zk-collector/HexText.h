#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace zk {

// Bytes as hexadecimal text, two upper-case digits per byte, high digit first.
QString BytesToHex(const QByteArray& bytes);
// The reverse, digits of either case; length is half the text's length. False at the first
// character that is no hexadecimal digit, which `bad` then holds.
bool HexToBytes(const QString& text, QByteArray& bytes, QChar* bad = nullptr);

} // namespace zk
