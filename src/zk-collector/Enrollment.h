#pragma once

#include "zk-collector/TerminalControl.h"

#include <QString>

#include <functional>

class IniFile;

namespace zk {

// Moves enrolled persons between the connected terminal and the file enroll.ini: one section
// "F10_Users_<number>" per person with UserNo, Privilege, Enabled, Name, Password and, where
// the terminal delivered them, CardNumber, FPT_10 (fingerprint text) and FCT_50 (face bytes as
// upper-case hexadecimal text).
class Enrollment {
public:
    // The numbers handed to the template operations as they stand.
    static constexpr int kFingerIndex = 15;
    static constexpr int kFaceKind = 50;
    static constexpr int kLastSentByNumber = 5000;

    struct Observer {
        std::function<void(const QString&)> log;
        std::function<void(int)> progress;
        std::function<void()> yield;
    };

    Enrollment(TerminalControl& control, int machine, const QString& iniPath);

    // Writes the file anew with every person of the terminal; `count` persons were taken.
    // False with `error` when a user number is no integer (what was taken is kept).
    bool takeAll(const Observer& observer, int& count, QString* error);
    // Writes the file anew with the one person, when the terminal has it.
    bool takeOne(const QString& number, QString* error);
    // Sends every section numbered 1 to 5000. False with `error` when a face text holds a
    // character that is no hexadecimal digit.
    bool sendAll(const Observer& observer, QString* error);
    // Sends the section of the typed number, when there is one.
    bool sendOne(const QString& typed, const Observer& observer, QString* error);
    bool deleteOne(const QString& number);
    bool deleteEverything();

    static QString sectionOf(int number) { return QStringLiteral("F10_Users_%1").arg(number); }

private:
    void writePerson(IniFile& ini, const QString& section, const UserInfo& user);
    bool sendPerson(const IniFile& ini, const QString& section, const Observer& observer,
                    QString* error);

    TerminalControl& control;
    int machine;
    QString iniPath;
};

} // namespace zk
