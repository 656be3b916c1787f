#pragma once

#include <QString>

// Passwords are kept only as salted Argon2id hash strings (about 97 characters).
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& hash, const QString& password);
