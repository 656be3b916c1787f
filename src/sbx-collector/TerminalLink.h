#pragma once

#include "TerminalControl.h"

#include <QString>

#include <memory>

// A link is one open connection to one terminal; the control forwards every operation but
// connecting to it. OpenTerminalLink is the only place that knows the kinds of links, so a
// new kind of terminal link is added there and nowhere else.
namespace sbx {

struct LinkRequest {
    enum class Kind { Network, Serial };
    Kind kind = Kind::Network;
    int machine = 0;
    QString address; // network address
    int port = 0;    // TCP port, or serial port (0 = USB)
    int password = 0;
    int baudRate = 0;
    QString programFolder;
};

class TerminalLink {
public:
    virtual ~TerminalLink() = default;
    virtual int expectedRecords(int index, bool readMark) = 0;
    virtual bool readRecordLog(bool readMark) = 0;
    virtual bool nextRecord(LogRecord& record) = 0;
    virtual bool markDelivered() = 0;
    virtual bool enableDevice(bool enabled) = 0;
    virtual bool clearRecordLog() = 0;
    virtual bool readUserList() = 0;
    virtual bool nextUser(DeviceUser& user) = 0;
    virtual bool setUserAuthority(int user, int authority, int record) = 0;
    virtual bool readEnrollment(int user, int record, EnrollmentRecord& data) = 0;
    virtual bool writeEnrollment(int user, int record, int authority, const EnrollmentRecord& data,
                                 int password) = 0;
    virtual bool readClock(DeviceClock& clock) = 0;
    virtual bool setClock() = 0;
};

// The link that serves the request, or null with *error set when none can be opened.
std::unique_ptr<TerminalLink> OpenTerminalLink(const LinkRequest& request, QString* error);

} // namespace sbx
