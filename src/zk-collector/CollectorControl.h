#pragma once

#include "zk-collector/TerminalControl.h"

#include <functional>
#include <memory>

namespace zk {

// The one terminal control of the program. A network connect picks the link by the address:
// "sim:FOLDER" is a simulated terminal kept in that folder (a relative folder is taken from
// the program folder), any other address the terminals' network protocol. There is no serial
// link on this platform: a serial connect fails.
class CollectorControl : public TerminalControl {
public:
    explicit CollectorControl(const QString& programFolder);
    ~CollectorControl() override;

    // Milliseconds a network call may take before it counts as failed.
    void setNetworkTimeout(int ms) { timeoutMs = ms; }
    // Called now and then while the network link waits for a terminal's answer.
    void setWaitHook(std::function<void()> hook) { waitHook = std::move(hook); }

    bool setCommunicationKey(int key) override;
    bool connectNetwork(const QString& address, int port) override;
    bool connectSerial(int port, int machine, int baud) override;
    void disconnect() override;
    bool lastError(int& code) override;

    bool readLog(int machine) override;
    bool nextNumericRecord(int machine, LogRecord& record) override;
    bool nextTextRecord(int machine, LogRecord& record) override;
    bool clearLog(int machine) override;
    bool enableDevice(int machine, bool enabled) override;
    bool setClockFromComputer(int machine) override;
    bool readClock(int machine, DeviceClock& clock) override;
    bool removeAdministrators(int machine) override;
    bool readOption(int machine, const QString& name, QString& value) override;
    bool writeOption(int machine, const QString& name, const QString& value) override;

    bool readAllUsers(int machine) override;
    bool nextUser(int machine, UserInfo& user) override;
    bool readUser(int machine, const QString& number, UserInfo& user) override;
    bool cardOfLastUser(QString& card) override;
    bool setCardForNextUser(const QString& card) override;
    bool writeUser(int machine, const UserInfo& user) override;
    bool readFingerprint(int machine, const QString& user, int finger, int& flag, QString& templ,
                         int& length) override;
    bool writeFingerprint(int machine, const QString& user, int finger, int flag,
                          const QString& templ) override;
    bool readFace(int machine, const QString& user, int kind, QByteArray& buffer,
                  int& length) override;
    bool writeFace(int machine, const QString& user, int kind, const QByteArray& bytes,
                   int length) override;
    bool deleteUser(int machine, const QString& user, int kind) override;
    bool deleteEverything(int machine) override;

    // The folder a "sim:" address names, or an empty text for any other address.
    QString simulatedFolder(const QString& address) const;

private:
    template <typename Call> bool forward(Call call);

    QString programFolder;
    int key = 0;
    int timeoutMs = 5000;
    int error = kNoError;
    std::unique_ptr<TerminalControl> link;
    std::function<void()> waitHook;
};

} // namespace zk
