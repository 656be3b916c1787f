#pragma once

#include "zk-collector/TerminalControl.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

namespace zk {

// A terminal kept in a folder (the layout is described in the program's README): records,
// users with their card, fingerprint and face templates, options, clock offset, key and
// forced failures. Every call reads or writes the folder's files, so the folder is the whole
// state of the device and can be prepared or checked by hand.
class SimulatedTerminal : public TerminalControl {
public:
    explicit SimulatedTerminal(const QString& folder);

    struct StoredUser {
        UserInfo info;
        QString card;
        QString fingerprint;
        QByteArray face;
    };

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

    // Connects without a transport (the terminal emulator serves the folder this way).
    bool open(int key);
    // The records of the folder; false with lastError set when the file cannot be read.
    bool allRecords(QList<LogRecord>& records);
    // The records as a read of the log delivers them (the emulator's bulk read too): the
    // punches made meanwhile (punches.txt) join the log after it, unless the device is
    // disabled, which takes them when it is enabled again.
    bool readRecords(QList<LogRecord>& records);
    bool allUsers(QList<StoredUser>& users);
    // The key in commkey.txt (0 when there is none).
    int deviceKey() const;
    bool setClock(const QDateTime& time);

private:
    QString file(const QString& name) const;
    bool ready(const char* operation);
    bool failWith(int code);
    bool disabled() const;
    bool takePunches();
    bool loadUsers(QList<StoredUser>& users);
    bool saveUsers(const QList<StoredUser>& users);
    int findUser(const QList<StoredUser>& users, const QString& number) const;
    QHash<QString, QString> loadOptions() const;

    QString folder;
    int key = 0;
    bool connected = false;
    int error = kNoError;
    QHash<QString, int> failures; // operation -> error code, from fail.txt
    QList<LogRecord> records;
    qsizetype nextRecord = 0;
    QList<StoredUser> users;
    qsizetype nextUserIndex = 0;
    QString lastCard;
    QString pendingCard;
};

// Reads one line of records.txt; false when it is not a record.
bool ParseRecordLine(const QString& line, LogRecord& record);
QString RecordLine(const LogRecord& record);

} // namespace zk
