#include "core/Settings.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QSettings>
#include <QUuid>

namespace {

const char* const kDefaultDatabase = "Data/Database.gdb";

bool isServerPath(const QString& p) {
    const int colon = p.indexOf(':');
    return colon > 1 && !p.startsWith('/');
}

} // namespace

bool IsServerDatabase(const QString& database) {
    return isServerPath(database);
}

Settings::Settings(const QString& file)
    : path(file.isEmpty() ? ProgramPath("Data/Settings.ini") : file) {}

QVariant Settings::value(const QString& key, const QVariant& fallback) const {
    return QSettings(path, QSettings::IniFormat).value(key, fallback);
}

void Settings::setValue(const QString& key, const QVariant& value) {
    QSettings s(path, QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

QString Settings::resolveDatabase(const QString& key) const {
    const QString p = value(key).toString().trimmed();
    if (p.isEmpty())
        return ProgramPath(kDefaultDatabase);
    if (isServerPath(p) || QDir::isAbsolutePath(p))
        return p;
    return ProgramPath(QString(p).replace('\\', '/'));
}

QString Settings::databasePath() const {
    return resolveDatabase("Database/Path");
}

QString Settings::backupDatabase() const {
    return resolveDatabase("Database/Folder");
}

void Settings::markLocalDatabaseIfUnset() {
    if (!value("Database/ServerStatus").isValid())
        setValue("Database/ServerStatus", 0);
}

bool Settings::serverStatus() const {
    return value("Database/ServerStatus", -1).toInt() != 0;
}

QString Settings::server() const {
    return value("Database/Server", "SERVER").toString();
}

bool Settings::autoBackup() const {
    return value("Options/AuotoBackup", true).toBool();
}

void Settings::setAutoBackup(bool on) {
    setValue("Options/AuotoBackup", on);
}

TextCipher Settings::textCipher() {
    TextCipher c;
    c.key = quint16(value("Security/CipherKey").toUInt());
    c.multiplier = quint16(value("Security/CipherMultiplier").toUInt());
    c.addend = quint16(value("Security/CipherAddend").toUInt());
    c.alphabet = value("Security/CipherAlphabet").toString();
    if (c.isValid())
        return c;
    c = TextCipher::generate();
    setValue("Security/CipherKey", c.key);
    setValue("Security/CipherMultiplier", c.multiplier);
    setValue("Security/CipherAddend", c.addend);
    setValue("Security/CipherAlphabet", c.alphabet);
    return c;
}

QString Settings::gatrovaLaunchToken() {
    QString token = value("Gatrova/LaunchToken").toString();
    if (token.size() != 36) {
        token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        setValue("Gatrova/LaunchToken", token);
    }
    return token;
}
