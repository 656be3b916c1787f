#include "zk-collector/CollectorControl.h"

#include "zk-collector/NetworkTerminal.h"
#include "zk-collector/SimulatedTerminal.h"

#include <QDir>

namespace zk {

CollectorControl::CollectorControl(const QString& programFolder) : programFolder(programFolder) {}

CollectorControl::~CollectorControl() = default;

QString CollectorControl::simulatedFolder(const QString& address) const {
    const QString a = address.trimmed();
    if (!a.startsWith("sim:", Qt::CaseInsensitive))
        return {};
    return QDir(programFolder).absoluteFilePath(a.mid(4));
}

template <typename Call> bool CollectorControl::forward(Call call) {
    if (!link) {
        error = kNotConnected;
        return false;
    }
    return call(*link);
}

bool CollectorControl::setCommunicationKey(int k) {
    key = k;
    return true;
}

bool CollectorControl::connectNetwork(const QString& address, int port) {
    disconnect();
    const QString folder = simulatedFolder(address);
    if (folder.isEmpty()) {
        auto network = std::make_unique<NetworkTerminal>(timeoutMs);
        network->setWaitHook(waitHook);
        link = std::move(network);
    } else {
        link = std::make_unique<SimulatedTerminal>(folder);
    }
    link->setCommunicationKey(key);
    if (link->connectNetwork(address.trimmed(), port))
        return true;
    link->lastError(error);
    link.reset();
    return false;
}

bool CollectorControl::connectSerial(int, int, int) {
    disconnect();
    error = kConnectFailed;
    return false;
}

void CollectorControl::disconnect() {
    if (link)
        link->disconnect();
    link.reset();
}

bool CollectorControl::lastError(int& code) {
    if (link)
        return link->lastError(code);
    code = error;
    return true;
}

bool CollectorControl::readLog(int m) {
    return forward([&](TerminalControl& t) { return t.readLog(m); });
}
bool CollectorControl::nextNumericRecord(int m, LogRecord& r) {
    return forward([&](TerminalControl& t) { return t.nextNumericRecord(m, r); });
}
bool CollectorControl::nextTextRecord(int m, LogRecord& r) {
    return forward([&](TerminalControl& t) { return t.nextTextRecord(m, r); });
}
bool CollectorControl::clearLog(int m) {
    return forward([&](TerminalControl& t) { return t.clearLog(m); });
}
bool CollectorControl::enableDevice(int m, bool on) {
    return forward([&](TerminalControl& t) { return t.enableDevice(m, on); });
}
bool CollectorControl::setClockFromComputer(int m) {
    return forward([&](TerminalControl& t) { return t.setClockFromComputer(m); });
}
bool CollectorControl::readClock(int m, DeviceClock& c) {
    return forward([&](TerminalControl& t) { return t.readClock(m, c); });
}
bool CollectorControl::removeAdministrators(int m) {
    return forward([&](TerminalControl& t) { return t.removeAdministrators(m); });
}
bool CollectorControl::readOption(int m, const QString& n, QString& v) {
    return forward([&](TerminalControl& t) { return t.readOption(m, n, v); });
}
bool CollectorControl::writeOption(int m, const QString& n, const QString& v) {
    return forward([&](TerminalControl& t) { return t.writeOption(m, n, v); });
}
bool CollectorControl::readAllUsers(int m) {
    return forward([&](TerminalControl& t) { return t.readAllUsers(m); });
}
bool CollectorControl::nextUser(int m, UserInfo& u) {
    return forward([&](TerminalControl& t) { return t.nextUser(m, u); });
}
bool CollectorControl::readUser(int m, const QString& n, UserInfo& u) {
    return forward([&](TerminalControl& t) { return t.readUser(m, n, u); });
}
bool CollectorControl::cardOfLastUser(QString& c) {
    return forward([&](TerminalControl& t) { return t.cardOfLastUser(c); });
}
bool CollectorControl::setCardForNextUser(const QString& c) {
    return forward([&](TerminalControl& t) { return t.setCardForNextUser(c); });
}
bool CollectorControl::writeUser(int m, const UserInfo& u) {
    return forward([&](TerminalControl& t) { return t.writeUser(m, u); });
}
bool CollectorControl::readFingerprint(int m, const QString& u, int finger, int& flag,
                                       QString& templ, int& length) {
    return forward(
        [&](TerminalControl& t) { return t.readFingerprint(m, u, finger, flag, templ, length); });
}
bool CollectorControl::writeFingerprint(int m, const QString& u, int finger, int flag,
                                        const QString& templ) {
    return forward(
        [&](TerminalControl& t) { return t.writeFingerprint(m, u, finger, flag, templ); });
}
bool CollectorControl::readFace(int m, const QString& u, int kind, QByteArray& b, int& length) {
    return forward([&](TerminalControl& t) { return t.readFace(m, u, kind, b, length); });
}
bool CollectorControl::writeFace(int m, const QString& u, int kind, const QByteArray& b,
                                 int length) {
    return forward([&](TerminalControl& t) { return t.writeFace(m, u, kind, b, length); });
}
bool CollectorControl::deleteUser(int m, const QString& u, int kind) {
    return forward([&](TerminalControl& t) { return t.deleteUser(m, u, kind); });
}
bool CollectorControl::deleteEverything(int m) {
    return forward([&](TerminalControl& t) { return t.deleteEverything(m); });
}

} // namespace zk
