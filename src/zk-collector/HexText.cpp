#include "zk-collector/HexText.h"

namespace zk {

QString BytesToHex(const QByteArray& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 15]);
    }
    return text;
}

namespace {

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

bool HexToBytes(const QString& text, QByteArray& bytes, QChar* bad) {
    bytes.clear();
    const qsizetype count = text.size() / 2;
    bytes.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const int high = digitValue(text[2 * i]), low = digitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            if (bad)
                *bad = high < 0 ? text[2 * i] : text[2 * i + 1];
            return false;
        }
        bytes += char(high * 16 + low);
    }
    return true;
}

} // namespace zk
