#include "DeviceUsers.h"

#include <QFile>
#include <QSaveFile>

namespace sbx {
namespace {

// Off before the work, on after it, whatever the work does.
class DisabledDevice {
public:
    DisabledDevice(TerminalControl& control, int machine) : control(control), machine(machine) {
        control.enableDevice(machine, false);
    }
    ~DisabledDevice() { control.enableDevice(machine, true); }

private:
    TerminalControl& control;
    int machine;
};

int findPerson(const MemTable& people, int personNo) {
    for (int r = 0; r < people.rowCount(); ++r)
        if (people.intValue(r, "PersonelNo") == personNo)
            return r;
    return -1;
}

} // namespace

QString EnrollmentFileName(int user, int record) {
    return QStringLiteral("Data/Parmak-%1-%2.Piz").arg(user).arg(record);
}

bool WriteEnrollmentFile(const QString& path, const EnrollmentRecord& data, QString* error) {
    QByteArray content;
    for (int v : data)
        content += QByteArray::number(v) + "\r\n";
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("\"%1\" yazılamadı: %2").arg(path, f.errorString());
    return false;
}

std::optional<EnrollmentRecord> ReadEnrollmentFile(const QString& path, QString* error) {
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("\"%1\" okunamadı: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() < kEnrollmentSize) {
        if (error)
            *error = QStringLiteral("\"%1\" eksik: %2 satır var, %3 olmalı.")
                         .arg(path)
                         .arg(lines.size())
                         .arg(kEnrollmentSize);
        return std::nullopt;
    }
    EnrollmentRecord data{};
    for (int i = 0; i < kEnrollmentSize; ++i)
        data[i] = lines[i].trimmed().toInt();
    return data;
}

void FillDeviceUserBuffer(TerminalControl& control, int machine, MemTable& buffer) {
    buffer.clear();
    DisabledDevice off(control, machine);
    control.readUserList(machine);
    DeviceUser u;
    u.extra = machine;
    while (control.nextUser(machine, u)) {
        const int r = buffer.appendRow();
        buffer.setValue(r, "PersonelNo", u.user);
        buffer.setValue(r, "KartNo", 0);
        buffer.setValue(r, "Yetki", u.authority);
        buffer.setValue(r, "IzinDurum", u.permission);
        buffer.setValue(r, "BackupInt", u.record);
        buffer.setValue(r, "Secim", 1);
        u.extra = machine;
    }
}

bool CopySelectedUsers(TerminalControl& control, int machine, TDataModul& dm, QString* error) {
    const MemTable& buffer = dm.PersonelTampon;
    MemTable& people = dm.PersonelTable;
    {
        DisabledDevice off(control, machine);
        for (int b = 0; b < buffer.rowCount(); ++b) {
            if (buffer.intValue(b, "Secim") != 1)
                continue;
            const int personNo = buffer.intValue(b, "PersonelNo");
            const int record = buffer.intValue(b, "BackupInt");
            EnrollmentRecord data{};
            const bool read = control.readEnrollment(machine, personNo, machine, record, data);
            int row = findPerson(people, personNo);
            if (row < 0)
                row = people.appendRow();
            for (const char* field : {"PersonelNo", "KartNo", "Yetki", "IzinDurum", "Sifre"})
                people.setValue(row, field, buffer.intValue(b, field));
            people.setValue(row, "Secim", 1);
            // A record the device did not deliver leaves the data file as it was.
            if (read &&
                !WriteEnrollmentFile(dm.path(EnrollmentFileName(personNo, record)), data, error))
                return false;
        }
    }
    return dm.savePersonnel(error);
}

bool UploadSelectedUsers(TerminalControl& control, int machine, const TDataModul& dm,
                         QString* error) {
    const MemTable& people = dm.PersonelTable;
    DisabledDevice off(control, machine);
    for (int p = 0; p < people.rowCount(); ++p) {
        if (people.intValue(p, "Secim") != 1)
            continue;
        const int personNo = people.intValue(p, "PersonelNo");
        for (int record = 0; record < kSentRecords; ++record) {
            QString readError;
            const auto data =
                ReadEnrollmentFile(dm.path(EnrollmentFileName(personNo, record)), &readError);
            if (!readError.isEmpty()) {
                if (error)
                    *error = readError;
                return false;
            }
            if (data)
                control.writeEnrollment(machine, personNo, machine, record,
                                        people.intValue(p, "Yetki"), *data,
                                        people.intValue(p, "Sifre"));
        }
    }
    return true;
}

void RemoveAllAuthority(TerminalControl& control, int machine) {
    DisabledDevice off(control, machine);
    control.readUserList(machine);
    DeviceUser u;
    u.extra = machine;
    while (control.nextUser(machine, u)) {
        control.setUserAuthority(machine, u.user, 0, u.record, u.extra);
        u.extra = machine;
    }
}

void ClearRecordLog(TerminalControl& control, int machine) {
    DisabledDevice off(control, machine);
    control.clearRecordLog(machine);
}

DeviceClock ReadDeviceClock(TerminalControl& control, int machine) {
    DisabledDevice off(control, machine);
    DeviceClock c;
    control.readClock(machine, c);
    return c;
}

void SetDeviceClockToComputer(TerminalControl& control, int machine) {
    DisabledDevice off(control, machine);
    control.setClock(machine);
}

QString WeekdayName(int weekday) {
    static const char* const names[] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                        "Cuma",      "Cumartesi", "Pazar"};
    return weekday >= 1 && weekday <= 7 ? QString::fromUtf8(names[weekday - 1]) : QString();
}

QString DeviceClockText(const DeviceClock& c) {
    return QString::asprintf("%2.2d.%2.2d.%4.4d  ", c.day, c.month, c.year) +
           WeekdayName(c.weekday) + QString::asprintf(" %2.2d:%2.2d", c.hour, c.minute);
}

QString ComputerClockText(const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%2.2d.%2.2d.%4.4d  ", d.day(), d.month(), d.year()) +
           WeekdayName(d.dayOfWeek()) +
           QString::asprintf(" %2.2d:%2.2d:%2.2d", t.hour(), t.minute(), t.second());
}

void ChangeSelection(MemTable& table, Selection how) {
    for (int r = 0; r < table.rowCount(); ++r) {
        const int now = table.intValue(r, "Secim");
        table.setValue(r, "Secim",
                       how == Selection::All    ? 1
                       : how == Selection::None ? 0
                                                : (now + 1) % 2);
    }
}

} // namespace sbx
