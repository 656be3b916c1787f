#pragma once

#include <QByteArray>
#include <QString>

namespace zk {

// One attendance record as the terminal delivers it.
struct LogRecord {
    int machine = 0;
    QString user;    // text as delivered; numeric terminals deliver digits only
    int status1 = 0; // the status value that comes first in the record
    int status2 = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int workCode = 0; // delivered but not used by the program
};

struct DeviceClock {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct UserInfo {
    QString number;
    QString name;
    QString password;
    int privilege = 0;
    bool enabled = true;
};

// Error codes of the terminal link, read through lastError(). 0 after a failed log read
// means that there was nothing to read.
enum ErrorCode {
    kNoError = 0,
    kNotConnected = -1,
    kConnectFailed = -2,
    kWrongKey = -3,
    kNotSupported = -4,
    kDeviceFileError = -5,
    kBadRecordFile = -6,
    kNoSuchUser = -7,
    kNoData = -8,
    kTimeout = -9,
    kBadReply = -10,
};

// The terminal control: every operation the collector uses, by the role it plays. The number
// in each comment is the method's position in the virtual table of the maker's control
// interface, which is how the windows' algorithms name them. Each returns a success flag.
class TerminalControl {
public:
    virtual ~TerminalControl() = default;

    // 58: the key sent with the next network connect.
    virtual bool setCommunicationKey(int key) = 0;
    // 46
    virtual bool connectNetwork(const QString& address, int port) = 0;
    // 45 (the control's CommPort property is set to the port first)
    virtual bool connectSerial(int port, int machine, int baud) = 0;
    // 47
    virtual void disconnect() = 0;
    // 26
    virtual bool lastError(int& code) = 0;

    // 15: prepares the record log for fetching. The device's enable switch is left as it is:
    // the caller keeps the device disabled from the read until the log is erased.
    virtual bool readLog(int machine) = 0;
    // 30: next record with a numeric user number; record.user holds its decimal text. A record
    // whose user number is no number fails with kBadRecordFile, record.user holding the text.
    virtual bool nextNumericRecord(int machine, LogRecord& record) = 0;
    // 153: next record with the user number as text.
    virtual bool nextTextRecord(int machine, LogRecord& record) = 0;
    // 43
    virtual bool clearLog(int machine) = 0;
    // 18
    virtual bool enableDevice(int machine, bool enabled) = 0;
    // 22: sets the device clock to the computer's date and time.
    virtual bool setClockFromComputer(int machine) = 0;
    // 29
    virtual bool readClock(int machine, DeviceClock& clock) = 0;
    // 11
    virtual bool removeAdministrators(int machine) = 0;
    // 149
    virtual bool readOption(int machine, const QString& name, QString& value) = 0;
    // 182
    virtual bool writeOption(int machine, const QString& name, const QString& value) = 0;

    // 35: prepares every user for fetching.
    virtual bool readAllUsers(int machine) = 0;
    // 154
    virtual bool nextUser(int machine, UserInfo& user) = 0;
    // 155
    virtual bool readUser(int machine, const QString& number, UserInfo& user) = 0;
    // 178: card number of the user read last.
    virtual bool cardOfLastUser(QString& card) = 0;
    // 179: card number for the user written next.
    virtual bool setCardForNextUser(const QString& card) = 0;
    // 159
    virtual bool writeUser(int machine, const UserInfo& user) = 0;
    // 231: `finger` is passed through as the caller gives it (15); `flag` is not used.
    virtual bool readFingerprint(int machine, const QString& user, int finger, int& flag,
                                 QString& templ, int& length) = 0;
    // 233
    virtual bool writeFingerprint(int machine, const QString& user, int finger, int flag,
                                  const QString& templ) = 0;
    // 225: `kind` is passed through (50); `length` holds the buffer size on entry and the
    // template's length on return.
    virtual bool readFace(int machine, const QString& user, int kind, QByteArray& buffer,
                          int& length) = 0;
    // 226
    virtual bool writeFace(int machine, const QString& user, int kind, const QByteArray& bytes,
                           int length) = 0;
    // 227
    virtual bool deleteUser(int machine, const QString& user, int kind) = 0;
    // 38: every user and every record.
    virtual bool deleteEverything(int machine) = 0;
};

} // namespace zk
