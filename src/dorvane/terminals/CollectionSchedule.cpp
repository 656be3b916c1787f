#include "terminals/CollectionSchedule.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace terminals {

const char* const kCollectService = "dorvane-collect.service";
const char* const kCollectTimer = "dorvane-collect.timer";

namespace {

constexpr int kSystemctlWaitMs = 60000;

void fail(QString* error, const QString& text) {
    if (error)
        *error = text;
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Inside double quotes a unit file reads C escapes; '%' starts a specifier everywhere.
QString escaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out;
}

QString calendarForMinutes(int minutes) {
    if (minutes < 60)
        return QStringLiteral("*:0/%1").arg(minutes);
    if (minutes == 60)
        return QStringLiteral("hourly");
    if (minutes == 24 * 60)
        return QStringLiteral("daily");
    return QStringLiteral("0/%1:00").arg(minutes / 60);
}

bool evenInterval(int minutes) {
    if (minutes < 1)
        return false;
    if (minutes < 60)
        return 60 % minutes == 0;
    return minutes % 60 == 0 && minutes <= 24 * 60 && (24 * 60) % minutes == 0;
}

} // namespace

std::optional<QString> ScheduleCalendar(const QStringList& words, QString* error) {
    if (words == QStringList{"hourly"})
        return QStringLiteral("hourly");
    static const QRegularExpression interval("^([0-9]{1,4})([mh])$");
    const auto m = words.size() == 2 && words[0] == "every" ? interval.match(words[1])
                                                            : QRegularExpressionMatch();
    if (!m.hasMatch()) {
        fail(error, QStringLiteral("Zamanlama \"every 15m\", \"every 2h\", \"hourly\", \"off\" "
                                   "veya \"status\" olmalı."));
        return std::nullopt;
    }
    const int minutes = m.captured(1).toInt() * (m.captured(2) == "h" ? 60 : 1);
    if (!evenInterval(minutes)) {
        fail(error, QStringLiteral("Aralık saati (dakikada) veya günü (saatte) tam bölmeli: "
                                   "ör. 5m, 10m, 15m, 30m, 1h, 2h, 6h."));
        return std::nullopt;
    }
    return calendarForMinutes(minutes);
}

std::optional<QString> QuotedForExec(const QString& text) {
    if (hasControlCharacter(text))
        return std::nullopt;
    // '$' would be read as a variable on a command line.
    return '"' + escaped(text).replace('$', "$$") + '"';
}

std::optional<QString> QuotedForEnvironment(const QString& text) {
    if (hasControlCharacter(text))
        return std::nullopt;
    return '"' + escaped(text) + '"';
}

QString ServiceDropIn(const QString& quotedExecutable, const QString& quotedEnvironment) {
    return QStringLiteral("# Written by dorvane-cli collect --schedule: this installation.\n"
                          "[Service]\n"
                          "ExecStart=\n"
                          "ExecStart=%1 collect --scheduled\n"
                          "Environment=%2\n")
        .arg(quotedExecutable, quotedEnvironment);
}

QString TimerDropIn(const QString& calendar) {
    return QStringLiteral("# Written by dorvane-cli collect --schedule: the interval.\n"
                          "[Timer]\n"
                          "OnCalendar=\n"
                          "OnCalendar=%1\n")
        .arg(calendar);
}

QString FilledServiceTemplate(const QString& templateText, const QString& quotedExecutable) {
    return QString(templateText).replace("@DORVANE_CLI@", quotedExecutable);
}

QString UserUnitFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("systemd/user");
}

QString DropInFile(const QString& unit) {
    return QDir(UserUnitFolder()).filePath(unit + ".d/dorvane.conf");
}

bool UnitsInstalled(const QString& executable) {
    const QString besideInstallation =
        QDir(QFileInfo(executable).absolutePath()).filePath("../lib/systemd/user");
    for (const QString& folder :
         {besideInstallation, QStringLiteral("/usr/lib/systemd/user"),
          QStringLiteral("/usr/local/lib/systemd/user"), QStringLiteral("/etc/systemd/user")})
        if (QFileInfo::exists(QDir(folder).filePath(kCollectService)) &&
            QFileInfo::exists(QDir(folder).filePath(kCollectTimer)))
            return true;
    return false;
}

bool RunSystemctl(const QStringList& arguments, QString* output, QString* error) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start("systemctl", QStringList{"--user"} + arguments);
    if (!p.waitForStarted()) {
        fail(error, QStringLiteral("systemctl çalıştırılamadı (systemd yok mu?)"));
        return false;
    }
    if (!p.waitForFinished(kSystemctlWaitMs)) {
        p.kill();
        p.waitForFinished();
        fail(error, QStringLiteral("systemctl yanıt vermedi"));
        return false;
    }
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        fail(error,
             QStringLiteral("systemctl --user %1: %2")
                 .arg(arguments.join(' '), QString::fromUtf8(p.readAllStandardError()).trimmed()));
        return false;
    }
    return true;
}

} // namespace terminals
