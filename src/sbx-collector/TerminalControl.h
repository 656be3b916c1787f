#pragma once

#include <QString>

#include <array>
#include <memory>

// The terminal control: every operation the collector calls on a terminal, one method each,
// with the control's dispatch number in the comment. Connecting picks the link that serves
// the address (see TerminalLink.h); the other operations go to the open link and fail while
// none is open.
namespace sbx {

constexpr int kEnrollmentSize = 354;
using EnrollmentRecord = std::array<int, kEnrollmentSize>;

// One entry of the record log.
struct LogRecord {
    int user = 0;
    int verify = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// One enrollment record of a user as the user list delivers it. `permission` (value A),
// `authority` (value B) and `record` (value C, the enrollment record number) are the
// device's; `extra` (value D) carries the machine number in and is only passed back to
// setUserAuthority.
struct DeviceUser {
    int user = 0;
    int permission = 0;
    int authority = 0;
    int record = 0;
    int extra = 0;
};

struct DeviceClock {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int weekday = 0; // 1 Monday .. 7 Sunday
};

class TerminalLink;

class TerminalControl {
public:
    // Relative simulated-device folders are taken from programFolder.
    explicit TerminalControl(QString programFolder);
    virtual ~TerminalControl();
    TerminalControl(const TerminalControl&) = delete;
    TerminalControl& operator=(const TerminalControl&) = delete;

    // 51
    virtual bool connectNetwork(int machine, const QString& address, int port, int password);
    // 50 (port 0 is the USB link)
    virtual bool connectSerial(int machine, int port, int baudRate);
    // 52
    virtual void disconnect();
    // property 3: true delivers only records not delivered before, and marks them (see
    // markDelivered)
    virtual void setReadMark(bool on);
    // 19: the number of records expected (index 6 normal, 8 every record)
    virtual bool deviceStatus(int machine, int index, int& value);
    // 13: must come before the first nextRecord
    virtual bool readRecordLog(int machine);
    // 14: false when there is no more record
    virtual bool nextRecord(int machine, LogRecord& record);
    // With the read mark on, the records the last read delivered are marked delivered by this
    // call alone, made once their lines are on disk; records read but never confirmed are
    // delivered again by the next read. True when there was nothing to mark.
    virtual bool markDelivered(int machine);
    // 22: 0 before a user or clearing operation, 1 after it
    virtual bool enableDevice(int machine, bool enabled);
    // 36
    virtual bool clearRecordLog(int machine);
    // 29: must come before the first nextUser
    virtual bool readUserList(int machine);
    // 30: false when there is no more user; user.extra carries the machine number in
    virtual bool nextUser(int machine, DeviceUser& user);
    // 28
    virtual bool setUserAuthority(int machine, int user, int authority, int record, int extra);
    // 6
    virtual bool readEnrollment(int machine, int user, int userMachine, int record,
                                EnrollmentRecord& data);
    // 8
    virtual bool writeEnrollment(int machine, int user, int userMachine, int record, int authority,
                                 const EnrollmentRecord& data, int password);
    // 24
    virtual bool readClock(int machine, DeviceClock& clock);
    // 25: the device takes the computer's current date and time
    virtual bool setClock(int machine);

    // Why the last connection attempt failed, for logs and the command line.
    QString lastError() const { return error; }

private:
    bool open(const struct LinkRequest& request);

    QString folder;
    std::unique_ptr<TerminalLink> link;
    bool readMark = true;
    QString error;
};

} // namespace sbx
