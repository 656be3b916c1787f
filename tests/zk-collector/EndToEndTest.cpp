#include "ImportFixture.h"
#include "SimFolder.h"

#include "support/CliRun.h"
#include "support/PrivateServerScope.h"
#include "terminals/TerminalTypes.h"
#include "zk-collector/TerminalStore.h"

#include <gtest/gtest.h>

using namespace terminals;

namespace {

// The bulk line: user 1-5, date 7-16, time 18-22, machine 24-25, first status value 30-31.
TerminalType collectorLineType() {
    TerminalType t;
    t.name = "ZK";
    t.card = {1, 5};
    t.day = {7, 2};
    t.month = {10, 2};
    t.year = {13, 4};
    t.hour = {18, 2};
    t.minute = {21, 2};
    t.key = {31, 1};
    t.terminal = {24, 2};
    t.entryKeys = {"1", "", "", ""};
    t.exitKeys = {"2", "", "", ""};
    return t;
}

zk::TerminalRow simDevice(const QString& name, const QString& type) {
    return {0, name, "1", "ethernet", "1", "9600", "sim:" + name, "4370", "0", type};
}

} // namespace

// Two simulated terminals pulled by the headless collector, their file imported by the main
// program's command line: the records become entry/exit pairs and the terminals are emptied.
TEST(CollectorImportTest, TransferAllThenImportGivesThePairs) {
    // The command line imports while the test holds the database: both through the server.
    SharedTestDatabases shared;
    ImportFixture f;
    TerminalTypes(f.dm()).add(collectorLineType());
    f.addGroup(1, "");
    f.addPerson("00017", 1);
    f.addPerson("00018", 1);

    SimFolder sim;
    sim.addDevice("gate", {Record("17", 1, 0, "2024-03-05 08:05:12"),
                           Record("17", 2, 0, "2024-03-05 17:10:40")});
    sim.addDevice("office", {Record("18", 1, 0, "2024-03-05 08:30:00"),
                             Record("18", 2, 0, "2024-03-05 16:45:00")});
    sim.writeFile("Settings.ini", "[Options]\r\nveriDosya2=0\r\nVeriSil=1\r\n");
    {
        zk::TerminalStore store;
        ASSERT_TRUE(store.open(sim.path("Data.db")));
        store.add(simDevice("gate", "ZKSoftware"));
        store.add(simDevice("office", "SUPERPASS"));
    }

    const CliRun pull = RunCli(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()}, sim.home());
    ASSERT_EQ(pull.code, 0) << pull.out.toStdString() << pull.err.toStdString();
    EXPECT_TRUE(pull.out.contains("2 cihazdan 4 kayıt aktarıldı")) << pull.out.toStdString();
    EXPECT_TRUE(sim.readFile("gate/records.txt").isEmpty());
    EXPECT_TRUE(sim.readFile("office/records.txt").isEmpty());

    const CliRun import =
        RunCli(DORVANE_CLI,
               {"import", "--database", f.path(), "--user", "ADMIN", "--type", "ZK", "--file",
                sim.path("veri.txt"), "--key-mode", "on", "--tolerance", "5"},
               f.folder());
    ASSERT_EQ(import.code, 0) << import.out.toStdString() << import.err.toStdString();
    EXPECT_EQ(f.pairs(), QStringList({"00017 05.03 08:05 485 05.03 17:10 1030 01 -",
                                      "00018 05.03 08:30 510 05.03 16:45 1005 01 -"}));

    const CliRun again = RunCli(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()}, sim.home());
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.out.contains("2 cihazdan 0 kayıt aktarıldı")) << again.out.toStdString();
}

TEST(CollectorImportTest, HeadlessRunsFailOnUnreachableDevicesAndBadFiles) {
    SimFolder sim;
    {
        zk::TerminalStore store;
        ASSERT_TRUE(store.open(sim.path("Data.db")));
        store.add(simDevice("missing", "SUPERPASS"));
    }
    const CliRun pull = RunCli(ZK_COLLECTOR, {"--transfer-all", "--home", sim.home()}, sim.home());
    EXPECT_EQ(pull.code, 1);
    EXPECT_TRUE(pull.out.contains(">>sim:missing  bağlanamadı!!!")) << pull.out.toStdString();

    sim.writeFile("usb.dat", "1234567\t2024-03-05 08:05:31\r\n");
    const CliRun usb =
        RunCli(ZK_COLLECTOR, {"--usb", sim.path("usb.dat"), "--home", sim.home()}, sim.home());
    EXPECT_EQ(usb.code, 0) << usb.err.toStdString();
    EXPECT_EQ(sim.readFile("veri.txt"), "34567 05/03/2024 08:05:31\r\n");
    EXPECT_EQ(
        RunCli(ZK_COLLECTOR, {"--usb", sim.path("none.dat"), "--home", sim.home()}, sim.home())
            .code,
        1);
    const CliRun help = RunCli(ZK_COLLECTOR, {"--help"}, sim.home());
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--transfer-all"));
}
