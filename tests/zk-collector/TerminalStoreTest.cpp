#include "SimFolder.h"

#include "zk-collector/TerminalStore.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

QStringList texts(const TerminalRow& r) {
    return {r.terminal, r.terminalNo, r.tip,   r.comPort,  r.comBaud,
            r.ip,       r.netPort,    r.sifre, r.cihazTipi};
}

} // namespace

TEST(TerminalStoreTest, AMissingFileIsCreatedOnceWithTheTable) {
    SimFolder sim;
    bool created = false;
    {
        TerminalStore store;
        ASSERT_TRUE(store.open(sim.path("Data.db"), &created));
        EXPECT_TRUE(created);
        EXPECT_TRUE(store.rows().isEmpty());
    }
    TerminalStore again;
    ASSERT_TRUE(again.open(sim.path("Data.db"), &created));
    EXPECT_FALSE(created);
}

TEST(TerminalStoreTest, RowsRoundTripTrimmedAndInNameOrder) {
    SimFolder sim;
    TerminalStore store;
    ASSERT_TRUE(store.open(sim.path("Data.db")));
    const TerminalRow gate{0,      " Kapı 'B' ", "2",    "ethernet", "1",
                           "9600", "10.0.0.5",   "4370", "0",        "ZKSoftware"};
    const TerminalRow office{0, "Ofis", "1", "com", "3", "115200", "", "", "1234", "SUPERPASS"};
    const int gateId = store.add(gate);
    const int officeId = store.add(office);
    ASSERT_GT(gateId, 0);
    ASSERT_GT(officeId, gateId);

    const QList<TerminalRow> rows = store.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].terminal, "Kapı 'B'");
    EXPECT_EQ(rows[1].id, officeId);
    EXPECT_EQ(texts(rows[1]), texts(office));

    TerminalRow changed = rows[0];
    changed.ip = " 10.0.0.6 ";
    changed.terminal = "Zemin";
    ASSERT_TRUE(store.update(changed));
    TerminalRow read;
    ASSERT_TRUE(store.find(gateId, read));
    EXPECT_EQ(read.ip, "10.0.0.6");
    EXPECT_EQ(store.rows().last().terminal, "Zemin");

    ASSERT_TRUE(store.remove(gateId));
    EXPECT_FALSE(store.find(gateId, read));
    EXPECT_EQ(store.rows().size(), 1);
}
