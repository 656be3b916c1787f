#pragma once

#include <QString>
#include <QStringList>

// Gatrova's program folder: the executable's folder, or the folder given with --home. It holds
// Data/Settings.ini ([Database] Path, the database shared with the main program, and
// [Gatrova] LaunchToken), Temp/ for the import logs and Report/ for the report templates.
namespace gatrova {

// The launch token reaches the program in this environment variable, never on the command
// line, where every user of the machine could read it.
inline constexpr const char* kTokenVariable = "GATROVA_TOKEN";

class Home {
public:
    explicit Home(const QString& folder); // empty: the executable's folder

    QString folder() const { return root; }
    QString path(const QString& relative) const;
    QString settingsFile() const { return path("Data/Settings.ini"); }

    // [Database] Path, default "Data\Database.gdb"; a relative path is taken from the program
    // folder, "server:path" names a database on a server.
    QString databasePath() const;
    // True only when the settings hold a token and the given one equals it.
    bool acceptsToken(const QString& token) const;
    // The folders searched for the report templates before the executable's own and the
    // installed ones (common/SharedFiles.h): this program folder, the installation's (where
    // the main program finds its templates) and DORVANE_HOME when set.
    QStringList programFolders() const;
    // The template file of that name (reports::FindSharedTemplate).
    QString reportTemplate(const QString& name) const;
    void ensureTempFolder() const;
    // The installation whose database engine this program shares: [Database] Installation,
    // written by the main program that starts it; this program folder when there is none.
    QString installationFolder() const;

    // What the main program writes before it starts Gatrova: its own database, its program
    // folder and the token. The file is made readable by its owner alone, as it holds the token.
    static bool WriteLaunchSettings(const QString& settingsFile, const QString& database,
                                    const QString& installation, const QString& token,
                                    QString* error = nullptr);

private:
    QString root;
};

} // namespace gatrova
