#include "SimHome.h"

#include "sbx-collector/DeviceUsers.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace sbx;

namespace {

// 354 lines "seed", "seed+1", ... as a device keeps an enrollment record.
QByteArray enrollment(int seed, int lines = kEnrollmentSize) {
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += QByteArray::number(seed + i) + "\n";
    return out;
}

QList<int> numbers(const QByteArray& text) {
    QList<int> out;
    for (const QByteArray& l : text.split('\n'))
        if (!l.trimmed().isEmpty())
            out << l.trimmed().toInt();
    return out;
}

struct TwoDevices {
    SimHome home;
    std::unique_ptr<TDataModul> dm;
    TwoDevices() {
        home.addDevice("a");
        home.addDevice("b");
        home.writeDeviceList({DeviceRow(1, "A", "sim:a"), DeviceRow(2, "B", "sim:b")});
        // user 12 with two records, user 30 with one, each authority 3
        home.writeFile("a/users.txt", "12\t0\t3\t1\t0\n12\t1\t3\t1\t0\n30\t0\t1\t0\t0\n");
        home.writeFile("a/enroll/12-0.txt", enrollment(100));
        home.writeFile("a/enroll/12-1.txt", enrollment(500));
        home.writeFile("a/enroll/30-0.txt", enrollment(900));
        dm = std::make_unique<TDataModul>(home.folder());
        QString error;
        EXPECT_TRUE(dm->startUp(&error)) << error.toStdString();
    }
    void connect(TerminalControl& control, const char* address) {
        ASSERT_TRUE(control.connectNetwork(1, address, 5005, 0));
    }
};

} // namespace

TEST(DeviceUsersTest, DownloadedPersonsAndTheirDataReachAnotherDevice) {
    TwoDevices f;
    // Person 12 is already listed with a card number and a password.
    MemTable& people = f.dm->PersonelTable;
    const int listed = people.appendRow();
    for (auto [field, v] : {std::pair{"PersonelNo", 12},
                            {"KartNo", 555},
                            {"Yetki", 0},
                            {"Sifre", 77},
                            {"IzinDurum", 0},
                            {"Secim", 0}})
        people.setValue(listed, field, v);

    TerminalControl control(f.dm->programFolder());
    f.connect(control, "sim:a");
    FillDeviceUserBuffer(control, 1, f.dm->PersonelTampon);
    const MemTable& buffer = f.dm->PersonelTampon;
    ASSERT_EQ(buffer.rowCount(), 3);
    EXPECT_EQ(buffer.intValue(1, "PersonelNo"), 12);
    EXPECT_EQ(buffer.intValue(1, "BackupInt"), 1);
    EXPECT_EQ(buffer.intValue(1, "Yetki"), 3);
    EXPECT_EQ(buffer.intValue(1, "IzinDurum"), 1);
    f.dm->PersonelTampon.setValue(2, "Secim", 0); // user 30 not copied
    QString error;
    ASSERT_TRUE(CopySelectedUsers(control, 1, *f.dm, &error)) << error.toStdString();
    control.disconnect();

    ASSERT_EQ(people.rowCount(), 1); // updated, not added again
    EXPECT_EQ(people.intValue(0, "KartNo"), 0);
    EXPECT_EQ(people.intValue(0, "Sifre"), 0);
    EXPECT_EQ(people.intValue(0, "Yetki"), 3);
    EXPECT_EQ(people.intValue(0, "Secim"), 1);
    EXPECT_EQ(numbers(f.home.readFile("Data/Parmak-12-0.Piz")), numbers(enrollment(100)));
    EXPECT_EQ(numbers(f.home.readFile("Data/Parmak-12-1.Piz")), numbers(enrollment(500)));
    EXPECT_TRUE(f.home.readFile("Data/Parmak-12-0.Piz").startsWith("100\r\n101\r\n"));
    EXPECT_FALSE(QFile::exists(f.home.path("Data/Parmak-30-0.Piz")));
    EXPECT_TRUE(f.home.readFile("Data/Personel.PDT").contains("\t12\t0\t3\t0\t1\t1\r\n"));

    // Person 40 only has a data file for record number 10, which is never sent.
    const int other = people.appendRow();
    for (auto [field, v] : {std::pair{"PersonelNo", 40}, {"Yetki", 2}, {"Sifre", 5}, {"Secim", 1}})
        people.setValue(other, field, v);
    f.home.writeFile("Data/Parmak-40-10.Piz", enrollment(7));

    RecordingControl upload(f.dm->programFolder());
    f.connect(upload, "sim:b");
    ASSERT_TRUE(UploadSelectedUsers(upload, 1, *f.dm, &error)) << error.toStdString();
    EXPECT_EQ(upload.calls, QStringList({"51(1,sim:b,5005,0)", "22(1,0)", "8(1,12,1,0,3,0)",
                                         "8(1,12,1,1,3,0)", "22(1,1)"}));
    EXPECT_EQ(numbers(f.home.readFile("b/enroll/12-0.txt")), numbers(enrollment(100)));
    EXPECT_EQ(numbers(f.home.readFile("b/enroll/12-1.txt")), numbers(enrollment(500)));
    EXPECT_EQ(f.home.readFile("b/users.txt"), "12\t0\t3\t1\t0\n12\t1\t3\t1\t0\n");
}

TEST(DeviceUsersTest, AShortDataFileStopsTheUploadAndTheDeviceIsEnabledAgain) {
    TwoDevices f;
    MemTable& people = f.dm->PersonelTable;
    for (int no : {12, 13}) {
        const int r = people.appendRow();
        people.setValue(r, "PersonelNo", no);
        people.setValue(r, "Secim", 1);
    }
    f.home.writeFile("Data/Parmak-12-0.Piz", enrollment(1, 353));
    f.home.writeFile("Data/Parmak-13-0.Piz", enrollment(1));
    RecordingControl control(f.dm->programFolder());
    f.connect(control, "sim:b");
    QString error;
    EXPECT_FALSE(UploadSelectedUsers(control, 1, *f.dm, &error));
    EXPECT_TRUE(error.contains("Parmak-12-0.Piz"));
    EXPECT_EQ(control.calls, QStringList({"51(1,sim:b,5005,0)", "22(1,0)", "22(1,1)"}));
}

TEST(DeviceUsersTest, RemovingAuthorityGoesThroughEveryUserBetweenTheSwitches) {
    TwoDevices f;
    RecordingControl control(f.dm->programFolder());
    f.connect(control, "sim:a");
    control.calls.clear();
    RemoveAllAuthority(control, 1);
    EXPECT_EQ(control.calls, QStringList({"22(1,0)", "29(1)", "30(1)=12", "28(1,12,0,0,1)",
                                          "30(1)=12", "28(1,12,0,1,1)", "30(1)=30",
                                          "28(1,30,0,0,1)", "30(1)=end", "22(1,1)"}));
    EXPECT_EQ(f.home.readFile("a/users.txt"), "12\t0\t0\t1\t0\n12\t1\t0\t1\t0\n30\t0\t0\t0\t0\n");
}

TEST(DeviceUsersTest, ClearingTheLogEmptiesItBetweenTheSwitches) {
    TwoDevices f;
    f.home.addDevice("a", {Record(1, 1, "2024-03-05 08:00:00")});
    RecordingControl control(f.dm->programFolder());
    f.connect(control, "sim:a");
    control.calls.clear();
    ClearRecordLog(control, 1);
    EXPECT_EQ(control.calls, QStringList({"22(1,0)", "36(1)", "22(1,1)"}));
    EXPECT_TRUE(f.home.readFile("a/records.txt").isEmpty());
}

TEST(DeviceUsersTest, TheDeviceClockIsReadAndSetToTheComputers) {
    TwoDevices f;
    f.home.writeFile("a/clock.txt", "-7200");
    TerminalControl control(f.dm->programFolder());
    f.connect(control, "sim:a");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-7200);
    const DeviceClock late = ReadDeviceClock(control, 1);
    const QDateTime device(QDate(late.year, late.month, late.day), QTime(late.hour, late.minute));
    EXPECT_LE(std::abs(device.secsTo(before)), 120);
    EXPECT_EQ(late.weekday, device.date().dayOfWeek());
    SetDeviceClockToComputer(control, 1);
    const DeviceClock now = ReadDeviceClock(control, 1);
    const QDateTime set(QDate(now.year, now.month, now.day), QTime(now.hour, now.minute));
    EXPECT_LE(std::abs(set.secsTo(QDateTime::currentDateTime())), 120);
}

TEST(DeviceUsersTest, ClockTextsNameTheWeekdayInTurkish) {
    const struct {
        int weekday;
        const char* text;
    } cases[] = {{1, "05.03.2024  Pazartesi 08:05"}, {2, "05.03.2024  Salı 08:05"},
                 {3, "05.03.2024  Çarşamba 08:05"},  {7, "05.03.2024  Pazar 08:05"},
                 {0, "05.03.2024   08:05"},          {8, "05.03.2024   08:05"}};
    for (const auto& c : cases) {
        DeviceClock clock{2024, 3, 5, 8, 5, c.weekday};
        EXPECT_EQ(DeviceClockText(clock), QString::fromUtf8(c.text)) << c.weekday;
    }
    EXPECT_EQ(ComputerClockText(QDateTime(QDate(2024, 3, 5), QTime(8, 5, 9))),
              QStringLiteral("05.03.2024  Salı 08:05:09"));
}

TEST(DeviceUsersTest, SelectionEntriesOfThePopUpMenu) {
    TwoDevices f;
    MemTable& t = f.dm->PersonelTable;
    for (int s : {1, 0, 1}) {
        const int r = t.appendRow();
        t.setValue(r, "Secim", s);
    }
    auto selection = [&] {
        QList<int> out;
        for (int r = 0; r < t.rowCount(); ++r)
            out << t.intValue(r, "Secim");
        return out;
    };
    ChangeSelection(t, Selection::Invert);
    EXPECT_EQ(selection(), QList<int>({0, 1, 0}));
    ChangeSelection(t, Selection::Invert);
    EXPECT_EQ(selection(), QList<int>({1, 0, 1}));
    ChangeSelection(t, Selection::None);
    EXPECT_EQ(selection(), QList<int>({0, 0, 0}));
    ChangeSelection(t, Selection::All);
    EXPECT_EQ(selection(), QList<int>({1, 1, 1}));
}
