#include "zk-collector/Enrollment.h"

#include "common/IniFile.h"
#include "zk-collector/HexText.h"

#include <QFile>
#include <QSet>

namespace zk {

namespace {

constexpr int kFingerprintBuffer = 20480;
constexpr int kFaceBuffer = 131072;

bool integerOf(const QString& text, int& value, QString* error) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    if (!ok && error)
        *error = QStringLiteral("'%1' geçerli bir tamsayı değil.").arg(text);
    return ok;
}

void logLine(const Enrollment::Observer& o, const QString& text) {
    if (o.log)
        o.log(text);
}

} // namespace

Enrollment::Enrollment(TerminalControl& control, int machine, const QString& iniPath)
    : control(control), machine(machine), iniPath(iniPath) {}

void Enrollment::writePerson(IniFile& ini, const QString& section, const UserInfo& user) {
    ini.setValue(section, "UserNo", user.number);
    ini.setValue(section, "Privilege", QString::number(user.privilege));
    ini.setValue(section, "Enabled", user.enabled ? "1" : "0");
    ini.setValue(section, "Name", user.name);
    ini.setValue(section, "Password", user.password);
    QString card;
    if (control.cardOfLastUser(card))
        ini.setValue(section, "CardNumber", card);
    QString fingerprint;
    int flag = 0, length = kFingerprintBuffer;
    if (control.readFingerprint(machine, user.number, kFingerIndex, flag, fingerprint, length))
        ini.setValue(section, "FPT_10", fingerprint);
    QByteArray face(kFaceBuffer, '\0');
    int faceLength = kFaceBuffer;
    if (control.readFace(machine, user.number, kFaceKind, face, faceLength))
        ini.setValue(section, "FCT_50", BytesToHex(face.left(faceLength)));
}

bool Enrollment::takeAll(const Observer& observer, int& count, QString* error) {
    count = 0;
    QFile::remove(iniPath);
    IniFile ini(iniPath);
    bool ok = true;
    if (control.readAllUsers(machine)) {
        UserInfo user;
        while (control.nextUser(machine, user)) {
            int number = 0;
            if (!integerOf(user.number, number, error)) {
                ok = false;
                break;
            }
            writePerson(ini, sectionOf(number), user);
            ++count;
            if (observer.progress)
                observer.progress(count);
            if (observer.yield)
                observer.yield();
        }
    }
    QString saveError;
    if (!ini.save(&saveError)) {
        if (error)
            *error = saveError;
        return false;
    }
    return ok;
}

bool Enrollment::takeOne(const QString& number, QString* error) {
    QFile::remove(iniPath);
    IniFile ini(iniPath);
    UserInfo user;
    if (control.readUser(machine, number, user)) {
        int n = 0;
        if (!integerOf(user.number, n, error))
            return false;
        writePerson(ini, sectionOf(n), user);
    }
    return ini.save(error);
}

bool Enrollment::sendPerson(const IniFile& ini, const QString& section, const Observer& observer,
                            QString* error) {
    UserInfo user;
    user.privilege = ini.intValue(section, "Privilege", 0);
    user.enabled = ini.intValue(section, "Enabled", 1) != 0;
    user.password = ini.value(section, "Password");
    if (user.password == "-1")
        user.password.clear();
    user.name = ini.value(section, "Name");
    user.number = ini.value(section, "UserNo");
    control.setCardForNextUser(ini.value(section, "CardNumber"));
    control.writeUser(machine, user);

    const QString fingerprint = ini.value(section, "FPT_10");
    if (!fingerprint.isEmpty()) {
        if (control.writeFingerprint(machine, user.number, kFingerIndex, 0, fingerprint)) {
            logLine(observer, QStringLiteral("SetFinger10.0 OK: User=%1").arg(user.number));
        } else {
            int code = 0;
            control.lastError(code);
            logLine(
                observer,
                QStringLiteral("SetFinger10.0 Fail: User=%1, Error=%2").arg(user.number).arg(code));
        }
    }
    const QString faceText = ini.value(section, "FCT_50");
    if (!faceText.isEmpty()) {
        QByteArray face;
        QChar bad;
        if (!HexToBytes(faceText, face, &bad)) {
            if (error)
                *error = QStringLiteral("Error of Integer: %1").arg(bad);
            return false;
        }
        if (!control.writeFace(machine, user.number, kFaceKind, face, int(face.size())))
            logLine(observer, QStringLiteral("User=%1").arg(user.number));
    }
    if (observer.yield)
        observer.yield();
    return true;
}

bool Enrollment::sendAll(const Observer& observer, QString* error) {
    IniFile ini(iniPath);
    if (!ini.load(error))
        return false;
    QSet<QString> sections;
    for (const QString& s : ini.sections())
        sections.insert(s.toLower());
    for (int n = 1; n <= kLastSentByNumber; ++n) {
        const QString section = sectionOf(n);
        if (sections.contains(section.toLower()) && !sendPerson(ini, section, observer, error))
            return false;
        if (observer.progress)
            observer.progress(n);
    }
    return true;
}

bool Enrollment::sendOne(const QString& typed, const Observer& observer, QString* error) {
    int n = 0;
    if (!integerOf(typed, n, error))
        return false;
    IniFile ini(iniPath);
    if (!ini.load(error))
        return false;
    const QString section = sectionOf(n);
    if (!ini.sections().contains(section, Qt::CaseInsensitive))
        return true;
    return sendPerson(ini, section, observer, error);
}

bool Enrollment::deleteOne(const QString& number) {
    return control.deleteUser(machine, number, kFaceKind);
}

bool Enrollment::deleteEverything() {
    return control.deleteEverything(machine);
}

} // namespace zk
