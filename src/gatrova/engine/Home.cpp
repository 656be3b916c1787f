#include "gatrova/engine/Home.h"

#include "common/IniFile.h"
#include "reports/TemplateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace gatrova {

namespace {

bool isServerPath(const QString& p) {
    const int colon = p.indexOf(':');
    return colon > 1 && !p.startsWith('/');
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool sameText(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    unsigned diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= unsigned(a[i].unicode() ^ b[i].unicode());
    return diff == 0;
}

} // namespace

Home::Home(const QString& folder)
    : root(
          QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).absolutePath()) {
}

QString Home::path(const QString& relative) const {
    return QDir(root).filePath(relative);
}

QString Home::databasePath() const {
    const QString p =
        IniFile::read(settingsFile(), "Database", "Path", "Data\\Database.gdb").trimmed();
    if (isServerPath(p) || QDir::isAbsolutePath(p))
        return p;
    return path(QString(p).replace('\\', '/'));
}

bool Home::acceptsToken(const QString& token) const {
    const QString expected = IniFile::read(settingsFile(), "Gatrova", "LaunchToken").trimmed();
    return !expected.isEmpty() && sameText(expected, token);
}

QStringList Home::programFolders() const {
    QStringList folders = {root, installationFolder()};
    const QString dorvaneHome = qEnvironmentVariable("DORVANE_HOME");
    if (!dorvaneHome.isEmpty())
        folders << QDir(dorvaneHome).absolutePath();
    return folders;
}

QString Home::reportTemplate(const QString& name) const {
    return reports::FindSharedTemplate(programFolders(), name);
}

void Home::ensureTempFolder() const {
    QDir().mkpath(path("Temp"));
}

QString Home::installationFolder() const {
    const QString folder = IniFile::read(settingsFile(), "Database", "Installation").trimmed();
    return folder.isEmpty() ? root : folder;
}

bool Home::WriteLaunchSettings(const QString& settingsFile, const QString& database,
                               const QString& installation, const QString& token, QString* error) {
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    IniFile ini(settingsFile);
    if (!ini.load(error))
        return false;
    ini.setValue("Database", "Path", database);
    ini.setValue("Database", "Installation", installation);
    ini.setValue("Gatrova", "LaunchToken", token);
    ini.setOwnerOnly(true);
    return ini.save(error);
}

} // namespace gatrova
