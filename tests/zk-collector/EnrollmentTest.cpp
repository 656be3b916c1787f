#include "SimFolder.h"

#include "common/IniFile.h"
#include "zk-collector/Enrollment.h"
#include "zk-collector/HexText.h"
#include "zk-collector/SimulatedTerminal.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

// users.txt: number, name, password, privilege, enabled, card, fingerprint, face (hex)
const QString kUsers = "6\tAyşe Çelik\t-1\t14\t1\t0012345\tTVNTUzIx\t01ABFF\n"
                       "0012\tMehmet\t4321\t0\t0\t\t\t\n"
                       "6000\tMisafir\t\t0\t1\t777\t\t\n";

struct Terminal {
    SimulatedTerminal device;
    explicit Terminal(const QString& folder) : device(folder) { device.open(0); }
    QList<SimulatedTerminal::StoredUser> users() {
        QList<SimulatedTerminal::StoredUser> out;
        device.allUsers(out);
        return out;
    }
};

} // namespace

TEST(HexTextTest, FaceBytesAsUpperCaseHex) {
    EXPECT_EQ(BytesToHex(QByteArray::fromHex("01abff")), "01ABFF");
    QByteArray bytes;
    EXPECT_TRUE(HexToBytes("01abFF", bytes));
    EXPECT_EQ(bytes, QByteArray::fromHex("01abff"));
    QChar bad;
    EXPECT_FALSE(HexToBytes("01AG", bytes, &bad));
    EXPECT_EQ(bad, QChar('G'));
}

TEST(EnrollmentTest, TakeAllAndSendAllMovePersonsBetweenTerminals) {
    SimFolder sim;
    sim.addDevice("a", {});
    sim.writeFile("a/users.txt", kUsers);
    sim.addDevice("b", {});
    const QString ini = sim.path("enroll.ini");
    sim.writeFile("enroll.ini", "[F10_Users_99]\r\nUserNo=99\r\n");

    Terminal a(sim.path("a"));
    int count = 0;
    QString error;
    ASSERT_TRUE(Enrollment(a.device, 1, ini).takeAll({}, count, &error)) << error.toStdString();
    EXPECT_EQ(count, 3);
    IniFile file(ini);
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.sections(), QStringList({"F10_Users_6", "F10_Users_12", "F10_Users_6000"}));
    EXPECT_EQ(file.value("F10_Users_6", "FCT_50"), "01ABFF");
    EXPECT_EQ(file.value("F10_Users_6", "FPT_10"), "TVNTUzIx");
    EXPECT_EQ(file.value("F10_Users_6", "CardNumber"), "0012345");
    EXPECT_EQ(file.value("F10_Users_6", "Password"), "-1");
    EXPECT_EQ(file.value("F10_Users_6", "Name"), "Ayşe Çelik");
    EXPECT_EQ(file.value("F10_Users_12", "UserNo"), "0012");
    EXPECT_EQ(file.value("F10_Users_12", "Enabled"), "0");
    EXPECT_EQ(file.keys("F10_Users_12"),
              QStringList({"UserNo", "Privilege", "Enabled", "Name", "Password"}));

    Terminal b(sim.path("b"));
    QStringList log;
    Enrollment::Observer o;
    o.log = [&](const QString& l) { log << l; };
    ASSERT_TRUE(Enrollment(b.device, 1, ini).sendAll(o, &error));
    EXPECT_EQ(log, QStringList({"SetFinger10.0 OK: User=6"}));
    QList<SimulatedTerminal::StoredUser> users = b.users();
    ASSERT_EQ(users.size(), 2) << "6000 is above the numbers that send all covers";
    EXPECT_EQ(users[0].info.number, "6");
    EXPECT_EQ(users[0].info.password, "") << "\"-1\" is sent as an empty password";
    EXPECT_EQ(users[0].info.privilege, 14);
    EXPECT_EQ(users[0].face, QByteArray::fromHex("01abff"));
    EXPECT_EQ(users[0].fingerprint, "TVNTUzIx");
    EXPECT_EQ(users[0].card, "0012345");
    EXPECT_EQ(users[1].info.number, "0012");
    EXPECT_FALSE(users[1].info.enabled);
    EXPECT_EQ(users[1].card, "");

    ASSERT_TRUE(Enrollment(b.device, 1, ini).sendOne(" 6000 ", o, &error));
    users = b.users();
    ASSERT_EQ(users.size(), 3);
    EXPECT_EQ(users[2].info.number, "6000");
    EXPECT_EQ(users[2].card, "777");
    EXPECT_FALSE(Enrollment(b.device, 1, ini).sendOne("6x", o, &error));

    ASSERT_TRUE(Enrollment(a.device, 1, ini).takeOne("12", &error));
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.sections(), QStringList({"F10_Users_12"}));
}

TEST(EnrollmentTest, FailuresAreLoggedOrStopTheRun) {
    SimFolder sim;
    sim.addDevice("b", {});
    sim.writeFile("b/fail.txt", "writefingerprint 4\nwriteface 9\n");
    const QString ini = sim.path("enroll.ini");
    sim.writeFile("enroll.ini", "[F10_Users_1]\r\nUserNo=1\r\nFPT_10=abc\r\nFCT_50=00FF\r\n"
                                "[F10_Users_2]\r\nUserNo=2\r\nFCT_50=0x12\r\n"
                                "[F10_Users_3]\r\nUserNo=3\r\n");
    Terminal b(sim.path("b"));
    QStringList log;
    Enrollment::Observer o;
    o.log = [&](const QString& l) { log << l; };
    QString error;
    EXPECT_FALSE(Enrollment(b.device, 1, ini).sendAll(o, &error));
    EXPECT_EQ(error, "Error of Integer: x");
    EXPECT_EQ(log, QStringList({"SetFinger10.0 Fail: User=1, Error=4", "User=1"}));
    EXPECT_EQ(b.users().size(), 2) << "the third person is not reached";
}

TEST(EnrollmentTest, DeletingOneOrEverything) {
    SimFolder sim;
    sim.addDevice("a", {Record("6", 1, 0, "2024-03-05 08:05:00")});
    sim.writeFile("a/users.txt", kUsers);
    Terminal a(sim.path("a"));
    Enrollment e(a.device, 1, sim.path("enroll.ini"));
    EXPECT_TRUE(e.deleteOne("6000"));
    EXPECT_FALSE(e.deleteOne("6000"));
    EXPECT_EQ(a.users().size(), 2);
    EXPECT_TRUE(e.deleteEverything());
    EXPECT_TRUE(a.users().isEmpty());
    EXPECT_TRUE(sim.readFile("a/records.txt").isEmpty());
}
