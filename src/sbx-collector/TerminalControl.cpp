#include "TerminalControl.h"

#include "TerminalLink.h"

#include <utility>

namespace sbx {

TerminalControl::TerminalControl(QString programFolder) : folder(std::move(programFolder)) {}

TerminalControl::~TerminalControl() = default;

bool TerminalControl::open(const LinkRequest& request) {
    link.reset();
    error.clear();
    link = OpenTerminalLink(request, &error);
    return link != nullptr;
}

bool TerminalControl::connectNetwork(int machine, const QString& address, int port, int password) {
    LinkRequest r;
    r.kind = LinkRequest::Kind::Network;
    r.machine = machine;
    r.address = address;
    r.port = port;
    r.password = password;
    r.programFolder = folder;
    return open(r);
}

bool TerminalControl::connectSerial(int machine, int port, int baudRate) {
    LinkRequest r;
    r.kind = LinkRequest::Kind::Serial;
    r.machine = machine;
    r.port = port;
    r.baudRate = baudRate;
    r.programFolder = folder;
    return open(r);
}

void TerminalControl::disconnect() {
    link.reset();
}

void TerminalControl::setReadMark(bool on) {
    readMark = on;
}

bool TerminalControl::deviceStatus(int, int index, int& value) {
    if (!link)
        return false;
    value = link->expectedRecords(index, readMark);
    return true;
}

bool TerminalControl::readRecordLog(int) {
    return link && link->readRecordLog(readMark);
}

bool TerminalControl::nextRecord(int, LogRecord& record) {
    return link && link->nextRecord(record);
}

bool TerminalControl::markDelivered(int) {
    return link && link->markDelivered();
}

bool TerminalControl::enableDevice(int, bool enabled) {
    return link && link->enableDevice(enabled);
}

bool TerminalControl::clearRecordLog(int) {
    return link && link->clearRecordLog();
}

bool TerminalControl::readUserList(int) {
    return link && link->readUserList();
}

bool TerminalControl::nextUser(int, DeviceUser& user) {
    return link && link->nextUser(user);
}

bool TerminalControl::setUserAuthority(int, int user, int authority, int record, int) {
    return link && link->setUserAuthority(user, authority, record);
}

bool TerminalControl::readEnrollment(int, int user, int, int record, EnrollmentRecord& data) {
    return link && link->readEnrollment(user, record, data);
}

bool TerminalControl::writeEnrollment(int, int user, int, int record, int authority,
                                      const EnrollmentRecord& data, int password) {
    return link && link->writeEnrollment(user, record, authority, data, password);
}

bool TerminalControl::readClock(int, DeviceClock& clock) {
    return link && link->readClock(clock);
}

bool TerminalControl::setClock(int) {
    return link && link->setClock();
}

} // namespace sbx
