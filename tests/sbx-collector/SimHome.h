#pragma once

#include "sbx-collector/TDataModul.h"
#include "sbx-collector/TerminalControl.h"

#include <QStringList>
#include <QTemporaryDir>

// A program folder in a temporary directory with simulated devices in sub-folders.
class SimHome {
public:
    SimHome();

    QString folder() const { return dir.path() + '/'; }
    QString path(const QString& name) const { return folder() + name; }

    // A device folder "name" holding these record lines ("user\tverify\tYYYY-MM-DD HH:MM:SS").
    QString addDevice(const QString& name, const QStringList& records = {});
    void writeFile(const QString& name, const QByteArray& content) const;
    QByteArray readFile(const QString& name) const;
    QStringList readLines(const QString& name) const; // split at CR LF

    // Cihazlar.Dat with the header and the rows given as tab-separated texts.
    void writeDeviceList(const QStringList& rows,
                         const QString& header = QString::fromLatin1(kDeviceHeader));

    static constexpr const char* kDeviceHeader =
        "RecId\tCihazNo\tCihazAdi\tMakineNo\tBaglantiTipi\tIPAdres\tParola\tPort\tIsaret\tDurum\t"
        "Aciklama\tTransferDurumu\tComportNo\tGCTip";

private:
    QTemporaryDir dir;
};

// A device row of Cihazlar.Dat: number, name, address "sim:<folder>", Seç ticked, GCTip.
QString DeviceRow(int number, const QString& name, const QString& address, int gcTip = 0,
                  const QString& password = QString(), int selected = 1);

// A record line of records.txt.
QString Record(int user, int verify, const QString& stamp);

// A control that writes down each operation called, by dispatch number and arguments, and
// then does it.
class RecordingControl : public sbx::TerminalControl {
public:
    using TerminalControl::TerminalControl;
    QStringList calls;

    bool connectNetwork(int machine, const QString& address, int port, int password) override;
    bool connectSerial(int machine, int port, int baudRate) override;
    void disconnect() override;
    bool enableDevice(int machine, bool enabled) override;
    bool clearRecordLog(int machine) override;
    bool readUserList(int machine) override;
    bool nextUser(int machine, sbx::DeviceUser& user) override;
    bool setUserAuthority(int machine, int user, int authority, int record, int extra) override;
    bool writeEnrollment(int machine, int user, int userMachine, int record, int authority,
                         const sbx::EnrollmentRecord& data, int password) override;
};
