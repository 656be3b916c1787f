#include "SimHome.h"

#include <QDir>
#include <QFile>

SimHome::SimHome() = default;

QString SimHome::addDevice(const QString& name, const QStringList& records) {
    QDir(folder()).mkpath(name);
    QByteArray content;
    for (const QString& r : records)
        content += r.toUtf8() + '\n';
    writeFile(name + "/records.txt", content);
    return name;
}

void SimHome::writeFile(const QString& name, const QByteArray& content) const {
    QFile f(path(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

QByteArray SimHome::readFile(const QString& name) const {
    QFile f(path(name));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QStringList SimHome::readLines(const QString& name) const {
    QStringList lines = QString::fromLatin1(readFile(name)).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SimHome::writeDeviceList(const QStringList& rows, const QString& header) {
    QByteArray content = header.toLatin1() + "\r\n";
    for (const QString& r : rows)
        content += r.toLatin1() + "\r\n";
    writeFile("Cihazlar.Dat", content);
}

QString DeviceRow(int number, const QString& name, const QString& address, int gcTip,
                  const QString& password, int selected) {
    return QStringLiteral("%1\t%1\t%2\t1\t1\t%3\t%4\t5005\t%5\t\t\t\t\t%6")
        .arg(number)
        .arg(name, address, password)
        .arg(selected)
        .arg(gcTip);
}

QString Record(int user, int verify, const QString& stamp) {
    return QStringLiteral("%1\t%2\t%3").arg(user).arg(verify).arg(stamp);
}

bool RecordingControl::connectNetwork(int machine, const QString& address, int port, int password) {
    calls << QStringLiteral("51(%1,%2,%3,%4)").arg(machine).arg(address).arg(port).arg(password);
    return TerminalControl::connectNetwork(machine, address, port, password);
}

bool RecordingControl::connectSerial(int machine, int port, int baudRate) {
    calls << QStringLiteral("50(%1,%2,%3)").arg(machine).arg(port).arg(baudRate);
    return TerminalControl::connectSerial(machine, port, baudRate);
}

void RecordingControl::disconnect() {
    calls << "52";
    TerminalControl::disconnect();
}

bool RecordingControl::enableDevice(int machine, bool enabled) {
    calls << QStringLiteral("22(%1,%2)").arg(machine).arg(enabled ? 1 : 0);
    return TerminalControl::enableDevice(machine, enabled);
}

bool RecordingControl::clearRecordLog(int machine) {
    calls << QStringLiteral("36(%1)").arg(machine);
    return TerminalControl::clearRecordLog(machine);
}

bool RecordingControl::readUserList(int machine) {
    calls << QStringLiteral("29(%1)").arg(machine);
    return TerminalControl::readUserList(machine);
}

bool RecordingControl::nextUser(int machine, sbx::DeviceUser& user) {
    const bool more = TerminalControl::nextUser(machine, user);
    calls << (more ? QStringLiteral("30(%1)=%2").arg(machine).arg(user.user)
                   : QStringLiteral("30(%1)=end").arg(machine));
    return more;
}

bool RecordingControl::setUserAuthority(int machine, int user, int authority, int record,
                                        int extra) {
    calls << QStringLiteral("28(%1,%2,%3,%4,%5)")
                 .arg(machine)
                 .arg(user)
                 .arg(authority)
                 .arg(record)
                 .arg(extra);
    return TerminalControl::setUserAuthority(machine, user, authority, record, extra);
}

bool RecordingControl::writeEnrollment(int machine, int user, int userMachine, int record,
                                       int authority, const sbx::EnrollmentRecord& data,
                                       int password) {
    calls << QStringLiteral("8(%1,%2,%3,%4,%5,%6)")
                 .arg(machine)
                 .arg(user)
                 .arg(userMachine)
                 .arg(record)
                 .arg(authority)
                 .arg(password);
    return TerminalControl::writeEnrollment(machine, user, userMachine, record, authority, data,
                                            password);
}
