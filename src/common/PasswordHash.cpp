#include "common/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void requireSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString HashPassword(const QString& password) {
    requireSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

void VerifyAgainstDummyHash(const QString& password) {
    static const QString dummy = HashPassword(QStringLiteral("dummy-password-never-stored"));
    VerifyPassword(dummy, password + QChar(0x1F));
}

bool VerifyPassword(const QString& hash, const QString& password) {
    requireSodium();
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}
