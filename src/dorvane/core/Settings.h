#pragma once

#include "common/TextCipher.h"

#include <QString>
#include <QVariant>

// "server:path" names a database on a Firebird server; anything else is a local file.
bool IsServerDatabase(const QString& database);

// Data/Settings.ini of the main program. Section and key names are those the other
// programs and earlier installations know ([Database] Path, [Options] AuotoBackup, ...).
class Settings {
public:
    explicit Settings(const QString& file = QString()); // default: Data/Settings.ini
    QString file() const { return path; }

    QVariant value(const QString& key, const QVariant& fallback = {}) const; // "Section/Key"
    void setValue(const QString& key, const QVariant& value);

    // [Database] Path: the database opened at login; relative paths and the default
    // are taken from the program folder. "server:path" names a Firebird server.
    QString databasePath() const;
    // [Database] Folder: the database backed up at exit.
    QString backupDatabase() const;
    bool serverStatus() const;
    // A database created here is a local one: unless ServerStatus is already set, it is
    // written as 0, so the exit backup does not look for a server.
    void markLocalDatabaseIfUnset();
    QString server() const;
    bool autoBackup() const;
    void setAutoBackup(bool on);

    // Installation secrets are created on first use and kept here, never in the code.
    TextCipher textCipher();
    QString gatrovaLaunchToken();

private:
    QString resolveDatabase(const QString& key) const;
    QString path;
};
