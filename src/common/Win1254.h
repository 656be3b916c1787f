#pragma once

#include <QByteArray>
#include <QString>

// Turkish Windows code page 1254: the text of files written for and read from other
// programs of the suite (activity logs, exports, transaction files).
QString FromWin1254(const QByteArray& bytes);
// Characters outside the code page become '?'; *lossless tells whether any did.
QByteArray ToWin1254(const QString& text, bool* lossless = nullptr);
