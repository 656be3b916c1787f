#include "SimHome.h"

#include "common/Win1254.h"
#include "sbx-collector/DeviceConnection.h"
#include "sbx-collector/Transfer.h"

#include <QFile>

#include <memory>

#include <gtest/gtest.h>

using namespace sbx;

namespace {

std::unique_ptr<TDataModul> started(SimHome& home, bool expectOk = true) {
    auto dm = std::make_unique<TDataModul>(home.folder());
    QString error;
    EXPECT_EQ(dm->startUp(&error), expectOk) << error.toStdString();
    return dm;
}

} // namespace

TEST(DataFilesTest, TheDeviceFileReadsBackAsItWasWritten) {
    SimHome home;
    const QByteArray content =
        QByteArray(SimHome::kDeviceHeader) + "\r\n" +
        ToWin1254(
            QStringLiteral("1\t7\tKapı Giriş\t3\t1\tsim:dev\t1234\t5005\t1\t\t\t0\t\t2\r\n")) +
        "2\t12\tYemekhane\t1\t2\t\t\t3\t0\t4\t\t0\t9\t0\r\n";
    home.writeFile("Cihazlar.Dat", content);
    auto dm = started(home);
    ASSERT_EQ(dm->CihazTable.rowCount(), 2);
    EXPECT_EQ(dm->CihazTable.text(0, "CihazAdi"), QStringLiteral("Kapı Giriş"));
    EXPECT_EQ(dm->CihazTable.intValue(1, "ComportNo"), 9);
    EXPECT_TRUE(dm->CihazTable.value(1, "IPAdres").isNull());
    QString error;
    ASSERT_TRUE(dm->saveDevices(&error)) << error.toStdString();
    EXPECT_EQ(home.readFile("Cihazlar.Dat"), content);
}

TEST(DataFilesTest, TheHeaderDecidesWhichFieldsAreRead) {
    SimHome home;
    home.addDevice("dev", {Record(1234, 1281, "2024-03-05 08:05:00")});
    // No GCTip column, an unknown column, and a short line.
    home.writeDeviceList({"7\tKapi\tsim:dev\tx\t1\t1", "8\tKisa"},
                         "CihazNo\tCihazAdi\tIPAdres\tFazla\tIsaret\tBaglantiTipi");
    auto dm = started(home);
    ASSERT_EQ(dm->CihazTable.rowCount(), 2);
    EXPECT_TRUE(dm->CihazTable.value(0, "GCTip").isNull());
    EXPECT_TRUE(dm->CihazTable.value(1, "IPAdres").isNull());
    EXPECT_EQ(dm->CihazTable.intValue(0, "RecId"), 1);
    EXPECT_EQ(dm->CihazTable.intValue(1, "RecId"), 2);

    // An empty GCTip reads as 0: the direction comes from the record.
    TerminalControl control(dm->programFolder());
    Transfer(*dm, control).run({});
    EXPECT_EQ(home.readLines("Hareketler.txt"), QStringList{"007,001234,0,2024/03/05,08:05:00,1"});
}

TEST(DataFilesTest, AValueThatDoesNotFitStopsLoadingAndKeepsTheFile) {
    SimHome home;
    home.writeDeviceList({DeviceRow(1, "A", "sim:a"), "x\tyedi\tB"});
    const QByteArray before = home.readFile("Cihazlar.Dat");
    auto dm = started(home, false);
    QString error;
    EXPECT_FALSE(dm->saveDevices(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(home.readFile("Cihazlar.Dat"), before);
    // The personnel list is still loaded.
    EXPECT_TRUE(QFile::exists(home.path("Data/Personel.PDT")));
}

TEST(DataFilesTest, FirstStartWritesTheDefaultsItMust) {
    SimHome home;
    auto dm = started(home);
    EXPECT_EQ(dm->transactionFile, home.path("Hareketler.txt"));
    EXPECT_EQ(dm->entryCode, "1");
    EXPECT_EQ(dm->exitCode, "0");
    EXPECT_TRUE(dm->eraseAfterTransfer);
    EXPECT_EQ(home.readFile("Ayarlar.ini"),
              "[Ayarlar]\r\nKayitDosyasi=" + home.path("Hareketler.txt").toUtf8() + "\r\n");
    EXPECT_EQ(home.readFile("Data/Personel.PDT"),
              "RecId\tPersonelNo\tKartNo\tYetki\tSifre\tIzinDurum\tSecim\r\n");
    EXPECT_FALSE(QFile::exists(home.path("Cihazlar.Dat")));
}

TEST(DataFilesTest, SettingsAreReadAsWrittenByHand) {
    SimHome home;
    home.writeFile("Ayarlar.ini", "[Ayarlar]\r\nKayitDosyasi=/srv/veri/Hareket.txt\r\n"
                                  "GirisSTR=ABCDEFGHI\r\nCikisSTR=CIK\r\nAktarimdanSonraSil=0\r\n");
    auto dm = started(home);
    EXPECT_EQ(dm->transactionFile, "/srv/veri/Hareket.txt");
    EXPECT_EQ(dm->entryCode, "ABCDEFG");
    EXPECT_EQ(dm->exitCode, "CIK");
    EXPECT_FALSE(dm->eraseAfterTransfer);
}

TEST(DataFilesTest, TheSettingWritersIgnoreABlankSectionOrKey) {
    SimHome home;
    EXPECT_TRUE(KaydetSTR(home.folder(), " ", "KayitDosyasi", "x"));
    EXPECT_TRUE(KaydetInt(home.folder(), "Ayarlar", "  ", 1));
    EXPECT_FALSE(QFile::exists(home.path("Ayarlar.ini")));
    EXPECT_TRUE(KaydetInt(home.folder(), "Ayarlar", "AktarimdanSonraSil", 0));
    EXPECT_TRUE(KaydetSTR(home.folder(), "Ayarlar", "GirisSTR", "G"));
    EXPECT_EQ(home.readFile("Ayarlar.ini"), "[Ayarlar]\r\nAktarimdanSonraSil=0\r\nGirisSTR=G\r\n");
}

TEST(DataFilesTest, APasswordThatIsNotANumberIsSentAs0) {
    const struct {
        const char* typed;
        int sent;
    } numbers[] = {{"1234", 1234}, {"12ab", 0}, {"", 0}, {"abc", 0}, {"0042", 42}};
    for (const auto& n : numbers)
        EXPECT_EQ(PasswordNumber(n.typed), n.sent) << n.typed;

    SimHome home;
    home.addDevice("dev");
    home.writeDeviceList(
        {DeviceRow(1, "A", "sim:dev", 0, "12ab"), DeviceRow(2, "B", "sim:dev", 0, "1234")});
    home.writeFile("dev/password.txt", "0\n");
    auto dm = started(home);
    RecordingControl control(dm->programFolder());
    EXPECT_TRUE(ConnectDevice(control, DeviceAddressOf(dm->CihazTable, 0)));
    EXPECT_FALSE(ConnectDevice(control, DeviceAddressOf(dm->CihazTable, 1)));
    EXPECT_EQ(control.calls, QStringList({"51(1,sim:dev,5005,0)", "51(1,sim:dev,5005,1234)"}));
}

TEST(DataFilesTest, TheConnectionTypeChoosesTheConnectOperation) {
    const struct {
        int type;
        int port;
        const char* call; // nullptr: no operation at all
    } cases[] = {{1, 5005, "51(1,10.0.0.1,5005,0)"},
                 {2, 3, "50(1,3,115200)"},
                 {3, 7, "50(1,0,115200)"},
                 {0, 5005, nullptr},
                 {4, 5005, nullptr}};
    for (const auto& c : cases) {
        RecordingControl control("/nonexistent/");
        DeviceAddress d;
        d.connectionType = c.type;
        d.machine = 1;
        d.address = "10.0.0.1";
        d.port = c.port;
        EXPECT_FALSE(ConnectDevice(control, d)) << c.type; // only simulated devices answer
        EXPECT_EQ(control.calls, c.call ? QStringList{c.call} : QStringList()) << c.type;
        EXPECT_EQ(control.lastError(), c.call ? QStringLiteral("Bağlantı kurulamadı") : QString());
    }
}

TEST(DataFilesTest, TheMachineNumberOfASimulatedDeviceMustMatch) {
    SimHome home;
    home.addDevice("dev");
    home.writeFile("dev/machine.txt", "3");
    TerminalControl control(home.folder());
    EXPECT_FALSE(control.connectNetwork(1, "sim:dev", 5005, 0));
    EXPECT_TRUE(control.connectNetwork(3, "sim:dev", 5005, 0));
    EXPECT_TRUE(control.connectNetwork(3, "sim:" + home.path("dev"), 5005, 0));
    EXPECT_FALSE(control.connectNetwork(3, "sim:missing", 5005, 0));
}
