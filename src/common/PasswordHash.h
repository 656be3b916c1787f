#pragma once

#include <QString>

// Passwords are kept only as salted Argon2id hash strings (about 97 characters).
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& hash, const QString& password);
// Takes as long as VerifyPassword on a real hash and always fails: a login with an unknown
// name costs the same time as one with a wrong password.
void VerifyAgainstDummyHash(const QString& password);

// The longest password any window or command accepts.
constexpr int kMaxPasswordLength = 64;
