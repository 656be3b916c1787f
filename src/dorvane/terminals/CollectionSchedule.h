#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The schedule of the unattended collection, kept by the platform's own timer: the systemd user
// units dorvane-collect.service and dorvane-collect.timer (installed by the package, off until
// enabled). Setting a schedule writes drop-ins into the user's own unit folder — the service's
// pins this executable and this program folder, the timer's the interval — and enables the
// timer for the user; removing it disables the timer and removes them again.
namespace terminals {

extern const char* const kCollectService; // "dorvane-collect.service"
extern const char* const kCollectTimer;   // "dorvane-collect.timer"

// The OnCalendar value for "every Nm", "every Nh" or "hourly"; none (with *error) for an
// interval that does not divide the hour or the day evenly, or for other words.
std::optional<QString> ScheduleCalendar(const QStringList& words, QString* error = nullptr);

// A value quoted for a unit file's command line or for an Environment= assignment; none for a
// text holding a control character, which a unit file cannot carry.
std::optional<QString> QuotedForExec(const QString& text);
std::optional<QString> QuotedForEnvironment(const QString& text);

QString ServiceDropIn(const QString& quotedExecutable, const QString& quotedEnvironment);
QString TimerDropIn(const QString& calendar);
// The packaged service template with @DORVANE_CLI@ replaced.
QString FilledServiceTemplate(const QString& templateText, const QString& quotedExecutable);

// $XDG_CONFIG_HOME/systemd/user (~/.config/systemd/user).
QString UserUnitFolder();
// The drop-in file of a unit that the schedule writes.
QString DropInFile(const QString& unit);
// Whether the units are installed for every user (by the package), beside `executable`'s
// installation or in the system's unit folders.
bool UnitsInstalled(const QString& executable);

// One systemctl --user call; false with its message when it failed or systemctl is missing.
bool RunSystemctl(const QStringList& arguments, QString* output, QString* error);

} // namespace terminals
