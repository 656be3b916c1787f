#include "common/TextCipher.h"

#include "common/Win1254.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

const QString kAlphabetSource =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-");

QByteArray xorWithRunningKey(const TextCipher& c, const QByteArray& in, bool enciphering) {
    QByteArray out(in.size(), '\0');
    quint16 key = c.key;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const auto b = static_cast<quint8>(in[i]);
        const auto x = static_cast<quint8>(b ^ (key >> 8));
        out[i] = char(x);
        const quint8 enciphered = enciphering ? x : b;
        // Unsigned arithmetic: the product of the int promotions would overflow int.
        key = quint16((quint32(enciphered) + key) * c.multiplier + c.addend);
    }
    return out;
}

QString toSixBitText(const QString& alphabet, const QByteArray& bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype n = std::min<qsizetype>(3, bytes.size() - i);
        quint32 group = 0;
        for (qsizetype k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<quint8>(bytes[i + k]) : 0);
        for (qsizetype k = 0; k <= n; ++k)
            out.append(alphabet[(group >> (18 - 6 * k)) & 0x3F]);
    }
    return out;
}

bool fromSixBitText(const QString& alphabet, const QString& text, QByteArray* bytes) {
    if (text.size() % 4 == 1)
        return false;
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const qsizetype n = std::min<qsizetype>(4, text.size() - i);
        quint32 group = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            qsizetype v = 0;
            if (k < n) {
                v = alphabet.indexOf(text[i + k]);
                if (v < 0)
                    return false;
            }
            group = (group << 6) | quint32(v);
        }
        for (qsizetype k = 0; k < n - 1; ++k)
            bytes->append(char((group >> (16 - 8 * k)) & 0xFF));
    }
    return true;
}

} // namespace

bool TextCipher::isValid() const {
    return alphabet.size() == 64 && QSet<QChar>(alphabet.begin(), alphabet.end()).size() == 64 &&
           multiplier != 0;
}

TextCipher TextCipher::generate() {
    auto* rng = QRandomGenerator::system();
    TextCipher c;
    c.key = quint16(rng->bounded(1, 65536));
    c.multiplier = quint16(rng->bounded(1, 65536) | 1);
    c.addend = quint16(rng->bounded(1, 65536));
    c.alphabet = kAlphabetSource;
    std::shuffle(c.alphabet.begin(), c.alphabet.end(), *rng);
    return c;
}

QString EncipherText(const TextCipher& cipher, const QString& plain) {
    return toSixBitText(cipher.alphabet, xorWithRunningKey(cipher, ToWin1254(plain), true));
}

QString DecipherText(const TextCipher& cipher, const QString& enciphered) {
    QByteArray bytes;
    if (!fromSixBitText(cipher.alphabet, enciphered, &bytes))
        return QString();
    return FromWin1254(xorWithRunningKey(cipher, bytes, false));
}
