#pragma once

#include <QByteArray>
#include <QString>

// The enciphered text form of short texts kept in files (the last user's name).
// Each byte is combined by exclusive-or with the high byte of a 16-bit running key,
// which is then advanced from the enciphered byte: key = (byte + key) * multiplier + addend.
// The bytes are written as text, three bytes as four characters of six bits each from
// the alphabet (one trailing byte gives two characters, two give three).
// The numbers and the alphabet belong to the installation and are kept in its settings.
struct TextCipher {
    quint16 key = 0;
    quint16 multiplier = 0;
    quint16 addend = 0;
    QString alphabet; // 64 distinct characters

    bool isValid() const;
    static TextCipher generate();
};

QString EncipherText(const TextCipher& cipher, const QString& plain);
// Returns an empty string for a text that is not in the enciphered form.
QString DecipherText(const TextCipher& cipher, const QString& enciphered);
