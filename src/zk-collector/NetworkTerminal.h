#pragma once

#include "zk-collector/Protocol.h"
#include "zk-collector/TerminalControl.h"

#include <QDeadlineTimer>
#include <QList>

#include <functional>
#include <memory>

class QAbstractSocket;
class QTcpSocket;
class QUdpSocket;

namespace zk {

// A terminal reached over the network: TCP first, UDP when TCP cannot connect. Every call
// waits at most the timeout for each answer; a late, cut or wrong answer (checksum, session,
// reply number, layout) fails the call with kTimeout or kBadReply and ends the connection.
// Answers are taken in any shape a terminal may send them: frames split or run together at any
// byte, a piece of a bulk read in one Data packet or in several.
class NetworkTerminal : public TerminalControl {
public:
    explicit NetworkTerminal(int timeoutMs);
    ~NetworkTerminal() override;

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

    // Largest piece of a bulk read asked for at once.
    void setChunkSize(int bytes) { chunkSize = bytes; }
    bool usesUdp() const { return udp != nullptr; }
    // Called every few dozen milliseconds while an answer is awaited (the window repaints).
    void setWaitHook(std::function<void()> hook) { waitHook = std::move(hook); }

private:
    bool fail(int code);
    // Waits for data on the socket until the deadline, calling the wait hook in between.
    bool waitReadable(QAbstractSocket& socket, const QDeadlineTimer& deadline);
    bool waitConnected(QAbstractSocket& socket);
    bool send(quint16 command, const QByteArray& data, quint16 reply);
    bool receive(proto::Packet& packet, const QDeadlineTimer& deadline);
    bool receivePayload(QByteArray& payload, const QDeadlineTimer& deadline);
    // One command and its answer; false on a transport failure. `answer` is AckOk etc.
    bool exchange(quint16 command, const QByteArray& data, proto::Packet& answer);
    // A command whose answer must be AckOk.
    bool command(quint16 command, const QByteArray& data = {});
    bool receiveBlock(quint32 size, QByteArray& block, quint16 reply);
    bool readBulk(quint16 request, quint8 table, QByteArray& block);
    bool loadUsers();
    const proto::WireUser* findUser(const QString& number) const;

    int timeoutMs;
    int chunkSize;
    int key = 0;
    int error = kNoError;
    std::unique_ptr<QTcpSocket> tcp;
    std::unique_ptr<QUdpSocket> udp;
    proto::TcpFrameReader frames;
    quint16 session = 0;
    bool sessionOpen = false;
    quint16 replyNumber = 0;
    QList<LogRecord> records;
    qsizetype nextRecord = 0;
    QList<proto::WireUser> users;
    qsizetype nextUserIndex = 0;
    quint32 lastCard = 0;
    QString pendingCard;
    std::function<void()> waitHook;
};

} // namespace zk
