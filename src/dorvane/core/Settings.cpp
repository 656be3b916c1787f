#include "core/Settings.h"

#include "core/AppPaths.h"

#include "common/IniFile.h"

#include <QDir>
#include <QUuid>

#include <stdexcept>

namespace {

const char* const kDefaultDatabase = "Data/Database.gdb";

// "Section/Key" as the callers name a setting.
std::pair<QString, QString> sectionAndKey(const QString& name) {
    const int slash = name.indexOf('/');
    return {name.left(slash), name.mid(slash + 1)};
}

QString settingText(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? "1" : "0";
    return value.toString();
}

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
    IniFile ini(path);
    const auto [section, name] = sectionAndKey(key);
    if (!ini.load() || !ini.contains(section, name))
        return fallback;
    return ini.value(section, name);
}

// The file holds the installation's cipher and launch tokens: it is kept owner-only.
void Settings::setValue(const QString& key, const QVariant& value) {
    const auto [section, name] = sectionAndKey(key);
    QString error;
    if (!IniFile::write(path, section, name, settingText(value), &error, true))
        throw std::runtime_error(
            QStringLiteral("Ayar dosyası yazılamadı: %1 (%2)").arg(path, error).toStdString());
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
