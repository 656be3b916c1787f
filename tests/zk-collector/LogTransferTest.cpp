#include "SimFolder.h"

#include "zk-collector/CollectorControl.h"
#include "zk-collector/LogTransfer.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zk;

namespace {

LogRecord recordAt(int year, int month, int day, int hour, int minute, int status1, int status2) {
    LogRecord r;
    r.year = year;
    r.month = month;
    r.day = day;
    r.hour = hour;
    r.minute = minute;
    r.second = 31;
    r.status1 = status1;
    r.status2 = status2;
    return r;
}

TerminalRow simDevice(const QString& name, const QString& type = "SUPERPASS") {
    TerminalRow row;
    row.terminal = name;
    row.terminalNo = "1";
    row.tip = "ethernet";
    row.ip = "sim:" + name;
    row.netPort = "4370";
    row.sifre = "0";
    row.cihazTipi = type;
    return row;
}

QStringList fileLines(const SimFolder& sim, const QString& relative) {
    QString text = sim.readFile(relative);
    EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n")) << relative.toStdString();
    text.chop(2);
    return text.isEmpty() ? QStringList{} : text.split("\r\n");
}

OutputFiles outputsIn(const SimFolder& sim, bool second = false) {
    OutputFiles out;
    out.folder = sim.home();
    out.secondFile = second;
    out.today = QDate(2024, 3, 20);
    return out;
}

const QString kLine17 = "00017 05/03/2024 08:05 01 00 01";

} // namespace

TEST(LineFormatTest, FieldsStandWhereTheImportLooksForThem) {
    const LogRecord r = recordAt(2024, 3, 5, 8, 5, 1, 0);
    struct Case {
        QString got, want;
    } cases[] = {
        {TransactionLine(17, r, 1), kLine17},
        {BulkTransactionLine(17, r, 1, "10.0.0.5"), kLine17 + " 10.0.0.5"},
        {TransactionLine(123456, r, 1), "123456 05/03/2024 08:05 01 00 01"},
        {TransactionLine(5, recordAt(2024, 12, 31, 23, 59, 15, 255), 12),
         "00005 31/12/2024 23:59 12 255 15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.toStdString(), c.want.toStdString());
    // With values in range every field starts at its fixed position (1-based).
    const QString line = BulkTransactionLine(17, r, 1, "10.0.0.5");
    EXPECT_EQ(line.mid(6, 2), "05");
    EXPECT_EQ(line.mid(9, 2), "03");
    EXPECT_EQ(line.mid(12, 4), "2024");
    EXPECT_EQ(line.mid(17, 2), "08");
    EXPECT_EQ(line.mid(20, 2), "05");
    EXPECT_EQ(line.mid(23, 2), "01");
    EXPECT_EQ(line.mid(32), "10.0.0.5");
}

TEST(LineFormatTest, UsbLines) {
    struct Case {
        QString in, want;
    } cases[] = {
        {"1234567\t2024-03-05 08:05:31", "34567 05/03/2024 08:05:31"},
        {"   17 \t2024-03-05 08:05:31\t1\t0", "00017 05/03/2024 08:05:31"},
        // The date and time are read from the 20 characters from the TAB on.
        {"17\t 2024-03-05 08:05:31  ", "00017 05/03/2024 08:05:3"},
        {"no tab here", QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsbLine(c.in).toStdString(), c.want.toStdString()) << c.in.toStdString();
        EXPECT_EQ(UsbLine(c.in).isNull(), c.want.isNull());
    }
}

TEST(UsbConversionTest, AppendsOnlyToVeriTxt) {
    SimFolder sim;
    sim.writeFile("usb.dat",
                  "1234567\t2024-03-05 08:05:31\r\nheader\r\n17\t2024-03-06 17:00:02\r\n");
    sim.writeFile("veri.txt", "old\r\n");
    const UsbResult r = ConvertUsbFile(sim.path("usb.dat"), sim.home());
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(fileLines(sim, "veri.txt"),
              QStringList({"old", "34567 05/03/2024 08:05:31", "00017 06/03/2024 17:00:02"}));
    EXPECT_FALSE(sim.exists("yedek_zk-collector"));
    EXPECT_FALSE(ConvertUsbFile(sim.path("missing.dat"), sim.home()).error.isEmpty());
}

// One device, read alone: which files are written and whether the device is erased.
TEST(SingleTransferTest, RecordsAreErasedOnlyWhenTheirLinesAreOnDisk) {
    const QStringList two{Record("17", 1, 0, "2024-03-05 08:05:00"),
                          Record("18", 2, 0, "2024-03-05 17:00:59")};
    struct Case {
        const char* name;
        QString type;
        QStringList records;
        QString failures; // fail.txt
        bool clear;
        bool second;
        bool veriIsFolder; // veri.txt cannot be written
        QStringList lines;
        bool recordsLeft;
        bool clearFailed;
        QString error = {}; // what the conversion error says
    } cases[] = {
        {"an empty numeric log touches no file",
         "ZKSoftware",
         {},
         "clearlog -77\n",
         true,
         true,
         false,
         {},
         false,
         false},
        {"a failed read leaves the records",
         "ZKSoftware",
         two,
         "readlog 5\n",
         true,
         false,
         false,
         {},
         true,
         false},
        {"a failed text read leaves the records",
         "SUPERPASS",
         two,
         "readlog 5\n",
         true,
         false,
         false,
         {},
         true,
         false},
        {"a good read with erasing",
         "ZKSoftware",
         two,
         "",
         true,
         true,
         false,
         {kLine17, "00018 05/03/2024 17:00 01 00 02"},
         false,
         false},
        {"a good read without erasing",
         "SUPERPASS",
         two,
         "",
         false,
         false,
         false,
         {kLine17, "00018 05/03/2024 17:00 01 00 02"},
         true,
         false},
        {"a file that cannot be written keeps the records",
         "SUPERPASS",
         two,
         "",
         true,
         false,
         true,
         {kLine17, "00018 05/03/2024 17:00 01 00 02"},
         true,
         false},
        {"a refused erase is reported",
         "SUPERPASS",
         two,
         "clearlog 12\n",
         true,
         false,
         false,
         {kLine17, "00018 05/03/2024 17:00 01 00 02"},
         true,
         true},
        {"a user number that is no number writes nothing",
         "SUPERPASS",
         {Record("17", 1, 0, "2024-03-05 08:05:00"), Record("A7", 1, 0, "2024-03-05 08:06:00")},
         "",
         true,
         false,
         false,
         {},
         true,
         false,
         "2. kayıt (kullanıcı \"A7\", 05.03.2024 08:06:00) aktarılamadı"},
        {"a number above the integer range writes nothing",
         "SUPERPASS",
         {Record("17", 1, 0, "2024-03-05 08:05:00"),
          Record("99999999999", 1, 0, "2024-03-05 08:06:00")},
         "",
         true,
         false,
         false,
         {},
         true,
         false,
         "2. kayıt (kullanıcı \"99999999999\""},
        {"a numeric device's record it cannot deliver keeps the whole log",
         "ZKSoftware",
         {Record("17", 1, 0, "2024-03-05 08:05:00"), Record("A17", 1, 0, "2024-03-05 08:06:00"),
          Record("18", 1, 0, "2024-03-05 08:07:00"), Record("19", 1, 0, "2024-03-05 08:08:00")},
         "",
         true,
         true,
         false,
         {},
         true,
         false,
         "2. kayıt (kullanıcı \"A17\", 05.03.2024 08:06:00) aktarılamadı"},
        {"a numeric device's number above the integer range keeps the whole log",
         "ZKSoftware",
         {Record("17", 1, 0, "2024-03-05 08:05:00"),
          Record("99999999999", 1, 0, "2024-03-05 08:06:00"),
          Record("18", 1, 0, "2024-03-05 08:07:00")},
         "",
         true,
         false,
         false,
         {},
         true,
         false,
         "2. kayıt (kullanıcı \"99999999999\""},
        {"a device that cannot be disabled is not read",
         "ZKSoftware",
         two,
         "enable 7\n",
         true,
         false,
         false,
         {},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimFolder sim;
        sim.addDevice("dev", c.records);
        sim.writeFile("dev/fail.txt", c.failures);
        if (c.veriIsFolder)
            QDir(sim.home()).mkpath("veri.txt");
        CollectorControl control(sim.home());
        ASSERT_EQ(ConnectDevice(control, simDevice("dev", c.type)), ConnectResult::Connected);
        int machine = 1;
        CollectorOptions options;
        options.clearAfterRead = c.clear;
        const SingleTransferResult r =
            TransferSingle(control, machine, c.type, options, outputsIn(sim, c.second), {});
        EXPECT_EQ(r.fetch.lines, c.lines);
        EXPECT_TRUE(c.error.isEmpty() ? r.fetch.conversionError.isEmpty()
                                      : r.fetch.conversionError.contains(c.error))
            << r.fetch.conversionError.toStdString();
        EXPECT_EQ(r.clearFailed, c.clearFailed);
        EXPECT_EQ(!sim.readFile("dev/records.txt").isEmpty(), c.recordsLeft);
        const bool written = !c.lines.isEmpty() && !c.veriIsFolder;
        EXPECT_EQ(r.writeError.isEmpty(), !c.veriIsFolder);
        EXPECT_EQ(sim.exists("yedek_zk-collector"), !c.lines.isEmpty());
        EXPECT_FALSE(sim.exists("dev/disabled")) << "the device takes punches again";
        if (!written) {
            EXPECT_TRUE(r.writtenFiles.isEmpty());
            EXPECT_FALSE(sim.exists("veri2.txt"));
            continue;
        }
        EXPECT_EQ(r.writtenFiles,
                  c.second ? QStringList({"veri.txt", "veri2.txt", "yedek_zk-collector/032024.txt"})
                           : QStringList({"veri.txt", "yedek_zk-collector/032024.txt"}));
        EXPECT_EQ(fileLines(sim, "veri.txt"), c.lines);
        EXPECT_EQ(fileLines(sim, "yedek_zk-collector/032024.txt"), c.lines);
        EXPECT_EQ(sim.exists("veri2.txt"), c.second);
        if (c.second) {
            EXPECT_EQ(fileLines(sim, "veri2.txt"), c.lines);
        }
    }
}

TEST(SingleTransferTest, RunsAppendAndTheKeyIsChecked) {
    SimFolder sim;
    sim.addDevice("dev", {Record("17", 1, 0, "2024-03-05 08:05:00")});
    sim.writeFile("dev/commkey.txt", "1234\n");
    sim.writeFile("veri.txt", "earlier line\r\n");
    CollectorControl control(sim.home());
    TerminalRow row = simDevice("dev");
    EXPECT_EQ(ConnectDevice(control, row), ConnectResult::Failed);
    int code = 0;
    control.lastError(code);
    EXPECT_EQ(code, kWrongKey);
    row.sifre = "1234";
    ASSERT_EQ(ConnectDevice(control, row), ConnectResult::Connected);
    int machine = 1;
    TransferSingle(control, machine, "SUPERPASS", {}, outputsIn(sim), {});
    EXPECT_EQ(fileLines(sim, "veri.txt"), QStringList({"earlier line", kLine17}));
    EXPECT_FALSE(control.readLog(1)) << "the transfer ends with a disconnect";
}

TEST(SingleTransferTest, ConnectionTypes) {
    SimFolder sim;
    sim.addDevice("dev", {});
    CollectorControl control(sim.home());
    TerminalRow com = simDevice("dev");
    com.tip = "com";
    com.comPort = "";
    EXPECT_EQ(ConnectDevice(control, com), ConnectResult::NoComPort);
    com.comPort = "1";
    EXPECT_EQ(ConnectDevice(control, com), ConnectResult::Failed) << "no serial link here";
    TerminalRow other = simDevice("dev");
    other.tip = "usb";
    EXPECT_EQ(ConnectDevice(control, other), ConnectResult::Failed);
    TerminalRow absolute = simDevice("dev");
    absolute.ip = "sim:" + sim.path("dev");
    EXPECT_EQ(ConnectDevice(control, absolute), ConnectResult::Connected);
    TerminalRow missing = simDevice("nowhere");
    EXPECT_EQ(ConnectDevice(control, missing), ConnectResult::Failed);
}

namespace {

struct BulkRun {
    SimFolder sim;
    QList<TerminalRow> devices;
    QStringList log;
    QStringList messages;

    // Devices dev1..devN, each with two records of its own user (11, 12, ...).
    explicit BulkRun(int count) {
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("dev%1").arg(i);
            sim.addDevice(name, {Record(QString::number(10 + i), 1, 0, "2024-03-05 08:05:00"),
                                 Record(QString::number(10 + i), 2, 0, "2024-03-05 17:00:00")});
            devices << simDevice(name);
        }
    }

    BulkResult run(bool clear, const std::function<bool()>& cancelled = {}, bool second = false) {
        CollectorControl control(sim.home());
        TransferObserver o;
        o.log = [this](const QString& l) { log << l; };
        o.message = [this](const QString& m) { messages << m; };
        o.cancelled = cancelled;
        CollectorOptions options;
        options.clearAfterRead = clear;
        return TransferAll(control, devices, options, outputsIn(sim, second), o);
    }

    QStringList linesOf(std::initializer_list<int> numbers) const {
        QStringList out;
        for (int i : numbers)
            for (const char* time : {"08:05 01 00 01", "17:00 01 00 02"})
                out << QStringLiteral("000%1 05/03/2024 %2 sim:dev%3").arg(10 + i).arg(time).arg(i);
        return out;
    }
};

} // namespace

TEST(BulkTransferTest, CancelDuringTheThirdOfFiveWritesThreeDevices) {
    BulkRun b(5);
    const BulkResult r = b.run(true, [&] { return b.log.size() >= 3; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(b.log,
              QStringList({"sim:dev1  bağlandı.", "sim:dev2  bağlandı.", "sim:dev3  bağlandı."}));
    EXPECT_EQ(fileLines(b.sim, "veri.txt"), b.linesOf({1, 2, 3}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(b.sim.readFile(QStringLiteral("dev%1/records.txt").arg(i)).isEmpty(), i <= 3)
            << i;
}

TEST(BulkTransferTest, StopsAtASerialDeviceWithoutPortKeepingWhatWasRead) {
    BulkRun b(3);
    b.devices[1].tip = "com";
    b.devices[1].comPort = " ";
    const BulkResult r = b.run(true);
    EXPECT_TRUE(r.stoppedAtComDevice);
    EXPECT_EQ(b.messages, QStringList({"COM bağlantıda com portu girmeniz gerekir..."}));
    EXPECT_EQ(fileLines(b.sim, "veri.txt"), b.linesOf({1}));
    EXPECT_TRUE(b.sim.readFile("dev1/records.txt").isEmpty());
    EXPECT_FALSE(b.sim.readFile("dev3/records.txt").isEmpty());
}

TEST(BulkTransferTest, UnreachableAndUnreadableDevicesAreLoggedAndSkipped) {
    BulkRun b(4);
    b.devices[0].ip = "sim:missing";
    b.sim.writeFile("dev2/fail.txt", "readlog 3\n");
    b.devices[2].ip = "terminal-yok";
    const BulkResult r = b.run(true);
    EXPECT_EQ(r.unreachable, 2);
    EXPECT_EQ(r.unread, 1);
    EXPECT_EQ(r.deviceErrors, QStringList({"dev2 (sim:dev2): okunamadı!!! HataKodu=3"}));
    EXPECT_EQ(r.reached, 2);
    EXPECT_EQ(b.log, QStringList({">>sim:missing  bağlanamadı!!!", "sim:dev2  bağlandı.",
                                  ">>sim:dev2  okunamadı!!! HataKodu=3",
                                  ">>terminal-yok  bağlanamadı!!!", "sim:dev4  bağlandı."}));
    EXPECT_EQ(fileLines(b.sim, "veri.txt"), b.linesOf({4}));
    EXPECT_FALSE(b.sim.readFile("dev2/records.txt").isEmpty());
}

// A file that cannot be written stops the run before anything is erased, and the run counts
// and names what the files took: a line in veri.txt is transferred even when a later file
// fails.
TEST(BulkTransferTest, AFileThatCannotBeWrittenStopsTheRunAndErasesNothing) {
    struct Case {
        QString blocked;
        QStringList written;
    } cases[] = {
        {"veri.txt", {}},
        {"veri2.txt", {"veri.txt"}},
        {"yedek_zk-collector/032024.txt", {"veri.txt", "veri2.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked.toStdString());
        BulkRun b(2);
        QDir(b.sim.home()).mkpath(c.blocked);
        const BulkResult r = b.run(true, {}, true);
        EXPECT_TRUE(r.writeError.contains(c.blocked)) << r.writeError.toStdString();
        EXPECT_TRUE(r.writeError.contains("dev1 (sim:dev1): " + WrittenNote(c.written, 2)))
            << r.writeError.toStdString();
        const QStringList inVeri = c.written.contains("veri.txt") ? b.linesOf({1}) : QStringList{};
        EXPECT_EQ(r.lines, inVeri);
        if (!inVeri.isEmpty()) {
            EXPECT_EQ(fileLines(b.sim, "veri.txt"), inVeri);
        }
        EXPECT_FALSE(b.sim.readFile("dev1/records.txt").isEmpty());
        EXPECT_FALSE(b.sim.readFile("dev2/records.txt").isEmpty());
    }
}

// Punches made while the log is read wait for the device to be enabled again, which happens
// only after the log is erased: none is erased unread, whether one device is read or all.
TEST(BulkTransferTest, PunchesMadeDuringTheReadAreNotErased) {
    const QString punch = Record("30", 1, 0, "2024-03-05 08:10:00");
    for (const QString type : {"ZKSoftware", "SUPERPASS"})
        for (bool bulk : {false, true}) {
            SCOPED_TRACE(type.toStdString() + (bulk ? " bulk" : " single"));
            BulkRun b(1);
            b.devices[0].cihazTipi = type;
            b.sim.writeFile("dev1/punches.txt", punch + '\n');
            CollectorOptions options;
            options.clearAfterRead = true;
            CollectorControl control(b.sim.home());
            QStringList lines;
            if (bulk) {
                lines = TransferAll(control, b.devices, options, outputsIn(b.sim), {}).lines;
            } else {
                ASSERT_EQ(ConnectDevice(control, b.devices[0]), ConnectResult::Connected);
                int machine = 1;
                lines = TransferSingle(control, machine, type, options, outputsIn(b.sim), {})
                            .fetch.lines;
            }
            EXPECT_EQ(lines.size(), 2);
            EXPECT_EQ(b.sim.readFile("dev1/records.txt"), punch + '\n');
            EXPECT_FALSE(b.sim.exists("dev1/punches.txt"));
            EXPECT_FALSE(b.sim.exists("dev1/disabled"));
        }
}

TEST(OptionsTest, TickBoxesRoundTripThroughSettingsIni) {
    SimFolder sim;
    sim.writeFile("Settings.ini", "; kept\r\n[Options]\r\nveriDosya2=1\r\nVeriSil=0\r\n");
    CollectorOptions o = LoadOptions(sim.home());
    EXPECT_TRUE(o.secondFile);
    EXPECT_FALSE(o.clearAfterRead);
    o.secondFile = false;
    o.clearAfterRead = true;
    ASSERT_TRUE(SaveOptions(sim.home(), o));
    EXPECT_EQ(sim.readFile("Settings.ini").toStdString(),
              "; kept\r\n[Options]\r\nveriDosya2=0\r\nVeriSil=1\r\n");
}
