#pragma once

#include <QString>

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
    // Report/ of the program folder; while the build does not place the templates beside the
    // executable, the folder the main program would use.
    QString reportFolder() const;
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
