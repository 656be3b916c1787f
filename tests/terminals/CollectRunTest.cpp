// `dorvane-cli collect` end to end: the two collectors run headless against simulated terminals
// (sbx-collector's sim: folders, zk-collector's sim: folder and a terminal emulator on loopback),
// their files imported through the private server, the record the main window reads, and the
// schedule written for systemd's user manager.
#include "EmulatorProcess.h"
#include "ImportFixture.h"
#include "SimFolder.h"
#include "SimHome.h"

#include "common/IniFile.h"
#include "common/TransactionFile.h"
#include "support/CliRun.h"
#include "support/PrivateServerScope.h"
#include "terminals/CollectionRecord.h"
#include "terminals/TerminalTypes.h"
#include "zk-collector/TerminalStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace terminals;

namespace {

TerminalType collectorType(TerminalType t, const QString& exePath, const QString& file) {
    t.programPath = exePath;
    t.transactionFile = file;
    return t;
}

TerminalType sbxType(const QString& exePath, const QString& file) {
    return collectorType(SbxLineType(), exePath, file);
}

TerminalType zkType(const QString& name, const QString& exePath, const QString& file) {
    return collectorType(ZkBulkLineType(name), exePath, file);
}

zk::TerminalRow zkDevice(const QString& address, const QString& port = "4370") {
    return {0, address, "1", "ethernet", "1", "9600", address, port, "0", "ZKSoftware"};
}

// A short folder: a terminal type's program path holds at most 75 characters, so the collectors
// are linked here and their program folders are one letter long.
class Installation {
public:
    Installation() : dir(QDir::tempPath() + "/dc-XXXXXX") {
        QDir(dir.path()).mkpath("bin");
        QFile::link(SBX_COLLECTOR, path("bin/sbx-collector"));
        QFile::link(ZK_COLLECTOR, path("bin/zk-collector"));
    }
    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
    QString exePath(const char* collector, const QString& home) const {
        return path("bin/") + collector + " --home " + path(home);
    }
    void write(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray read(const QString& relative) const {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(yok)");
    }
    void append(const QString& relative, const QByteArray& content) const {
        write(relative, read(relative) + content);
    }
    void sbxDevices(const QStringList& rows) const {
        QByteArray list = QByteArray(SimHome::kDeviceHeader) + "\r\n";
        for (const QString& r : rows)
            list += r.toUtf8() + "\r\n";
        write("s/Cihazlar.Dat", list);
    }
    void zkDevices(const QString& home, const QList<zk::TerminalRow>& rows,
                   bool clearAfterRead) const {
        write(home + "/Settings.ini", QByteArray("[Options]\r\nveriDosya2=0\r\nVeriSil=") +
                                          (clearAfterRead ? "1" : "0") + "\r\n");
        zk::TerminalStore store;
        ASSERT_TRUE(store.open(path(home + "/Data.db")));
        for (const zk::TerminalRow& r : rows)
            store.add(r);
    }

private:
    QTemporaryDir dir;
};

QByteArray lines(const QStringList& records) {
    return records.isEmpty() ? QByteArray() : records.join('\n').toUtf8() + '\n';
}

// The database of the installation, its persons, key mode on and the terminal types.
void prepareDatabase(ImportFixture& f, const QList<TerminalType>& types, const QStringList& cards) {
    for (const TerminalType& t : types)
        TerminalTypes(f.dm()).add(t);
    f.addGroup(1, "");
    for (const QString& c : cards)
        f.addPerson(c, 1);
    const QString settings = f.folder() + "/Data/Settings.ini";
    ASSERT_TRUE(IniFile::write(settings, "Options", "Key", "-1"));
    ASSERT_TRUE(IniFile::write(settings, "Database", "Path", f.path()));
}

// An environment variable set for one test and put back after it.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const QByteArray& value)
        : name(name), was(qgetenv(name)), existed(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~EnvironmentGuard() {
        if (existed)
            qputenv(name, was);
        else
            qunsetenv(name);
    }

private:
    const char* name;
    QByteArray was;
    bool existed;
};

CliRun collect(ImportFixture& f, const QStringList& extra = {},
               const QString& password = TestDatabase::kAdminPassword) {
    return RunCli(DORVANE_CLI,
                  QStringList{"collect", "--database", f.path()} +
                      (password.isNull() ? QStringList() : QStringList{"--user", "ADMIN"}) + extra,
                  f.folder(), password);
}

std::string output(const CliRun& r) {
    return (r.out + r.err).toStdString();
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

// Two runs over both collectors' terminals: every record reaches the database once, the
// transaction files are emptied each time, and a device's log is cleared only where its
// collector is set to clear it.
TEST(CollectRunTest, TwoRunsBringEveryRecordOnceAndEmptyTheFiles) {
    SharedTestDatabases shared;
    ImportFixture f;
    Installation in;
    // sbx-collector marks delivered records and never clears its devices.
    in.write("s/kapi/records.txt", lines({Record(1001, 1, "2024-03-05 08:00:00"),
                                          Record(1001, 5 * 256 + 1, "2024-03-05 17:00:00")}));
    in.write("s/bahce/records.txt", lines({Record(1002, 1, "2024-03-05 08:10:00"),
                                           Record(1002, 5 * 256 + 1, "2024-03-05 17:10:00")}));
    in.sbxDevices({DeviceRow(7, "Kapi", "sim:kapi"), DeviceRow(8, "Bahce", "sim:bahce")});
    // zk-collector: a simulated folder it clears after reading, and a terminal on the network
    // that it is not set to clear (its records come again and again).
    in.write("z/gate/records.txt", lines({Record("2001", 1, 0, "2024-03-05 08:05:12"),
                                          Record("2001", 2, 0, "2024-03-05 17:10:40")}));
    in.zkDevices("z", {zkDevice("sim:gate")}, true);
    in.write("n/net/records.txt", lines({Record("2002", 1, 0, "2024-03-05 08:30:00"),
                                         Record("2002", 2, 0, "2024-03-05 16:45:00")}));
    EmulatorProcess emulator(in.path("n/net"));
    ASSERT_NE(emulator.port(), 0);
    in.zkDevices("n", {zkDevice("127.0.0.1", QString::number(emulator.port()))}, false);

    prepareDatabase(f,
                    {sbxType(in.exePath("sbx-collector", "s"), in.path("s/Hareketler.txt")),
                     zkType("ZK", in.exePath("zk-collector", "z"), in.path("z/veri.txt")),
                     zkType("ZKAG", in.exePath("zk-collector", "n"), in.path("n/veri.txt"))},
                    {"01001", "01002", "02001", "02002"});

    const CliRun first = collect(f);
    ASSERT_EQ(first.code, 0) << output(first);
    for (const char* line : {"SBX / Kapi: okundu, 2 kayıt", "SBX / Bahce: okundu, 2 kayıt",
                             "ZK / sim:gate: okundu, 2 kayıt", "ZKAG / 127.0.0.1: okundu, 2 kayıt",
                             "SBX: 2 cihaz okundu, 0 cihaz okunamadı; toplayıcı tamamlandı; "
                             "aktarım: Aktarilan Kayit Sayisi: 4;"})
        EXPECT_TRUE(first.out.contains(QString::fromUtf8(line))) << line << "\n" << output(first);

    // New punches on two terminals before the next run.
    in.append("s/kapi/records.txt", lines({Record(1001, 1, "2024-03-06 08:00:00")}));
    in.append("z/gate/records.txt", lines({Record("2001", 1, 0, "2024-03-06 08:02:00")}));
    const CliRun second = collect(f);
    ASSERT_EQ(second.code, 0) << output(second);
    EXPECT_TRUE(second.out.contains("SBX / Kapi: okundu, 1 kayıt")) << output(second);
    EXPECT_TRUE(second.out.contains("SBX / Bahce: okundu, 0 kayıt")) << output(second);
    EXPECT_TRUE(second.out.contains("ZKAG / 127.0.0.1: okundu, 2 kayıt")) << output(second);
    EXPECT_TRUE(second.out.contains("Tekrar Eden Kart: 2")) << output(second);

    EXPECT_EQ(sorted(f.pairs()),
              sorted({"01001 05.03 08:00 480 05.03 17:00 1020 007 -",
                      "01002 05.03 08:10 490 05.03 17:10 1030 008 -",
                      "02001 05.03 08:05 485 05.03 17:10 1030 01 -",
                      "02002 05.03 08:30 510 05.03 16:45 1005 01 -",
                      "01001 06.03 08:00 480 - - - 007 -", "02001 06.03 08:02 482 - - - 01 -"}));
    for (const char* file : {"s/Hareketler.txt", "z/veri.txt", "n/veri.txt"})
        EXPECT_EQ(in.read(file), QByteArray()) << file;
    EXPECT_EQ(in.read("z/gate/records.txt"), QByteArray());
    EXPECT_EQ(in.read("n/net/records.txt").count('\n'), 2);
    EXPECT_EQ(in.read("s/kapi/records.txt").count("\t1\n"), 3)
        << in.read("s/kapi/records.txt").data();

    const CollectionRecord record = ReadCollectionRecord(f.folder());
    EXPECT_FALSE(record.lastRun.failed);
    ASSERT_EQ(record.devices.size(), 4);
    for (const DeviceRecord& d : record.devices) {
        EXPECT_FALSE(d.failed) << d.device.toStdString();
        EXPECT_FALSE(IsOverdue(d, QDateTime::currentDateTime())) << d.device.toStdString();
    }
    QFile log(CollectionLogFile(f.folder(), QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("\nToplama: 3 saat tipi, 4 cihaz okundu, 0 cihaz okunamadı"), 2);
    EXPECT_FALSE(log.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

// A terminal that cannot be reached and one whose log cannot be read leave the other devices
// and the import as they are, show as failed, and make the run end with a failure.
TEST(CollectRunTest, AFailingDeviceLeavesTheOthersAndTheImportAndShowsAsFailed) {
    SharedTestDatabases shared;
    ImportFixture f;
    Installation in;
    in.write("s/kapi/records.txt", lines({Record(1001, 1, "2024-03-05 08:00:00"),
                                          Record(1001, 5 * 256 + 1, "2024-03-05 17:00:00")}));
    in.sbxDevices({DeviceRow(7, "Yok", "sim:yok"), DeviceRow(7, "Kapi", "sim:kapi")});
    in.write("z/bozuk/records.txt", lines({Record("2009", 1, 0, "2024-03-05 07:00:00")}));
    in.write("z/bozuk/fail.txt", "readlog -5\n");
    in.write("z/gate/records.txt", lines({Record("2001", 1, 0, "2024-03-05 08:05:00"),
                                          Record("2001", 2, 0, "2024-03-05 17:10:00")}));
    in.zkDevices("z", {zkDevice("sim:bozuk"), zkDevice("sim:gate")}, true);
    prepareDatabase(f,
                    {sbxType(in.exePath("sbx-collector", "s"), in.path("s/Hareketler.txt")),
                     zkType("ZK", in.exePath("zk-collector", "z"), in.path("z/veri.txt"))},
                    {"01001", "02001", "02009"});

    const CliRun run = collect(f);
    EXPECT_EQ(run.code, 1) << output(run);
    EXPECT_TRUE(run.out.contains("SBX / Yok: OKUNAMADI")) << output(run);
    EXPECT_TRUE(run.out.contains("ZK / sim:bozuk: OKUNAMADI (okunamadı!!! HataKodu=-5)"))
        << output(run);
    EXPECT_TRUE(run.out.contains("SBX / Kapi: okundu, 2 kayıt")) << output(run);
    EXPECT_TRUE(run.out.contains("ZK / sim:gate: okundu, 2 kayıt")) << output(run);
    EXPECT_EQ(sorted(f.pairs()), sorted({"01001 05.03 08:00 480 05.03 17:00 1020 007 -",
                                         "02001 05.03 08:05 485 05.03 17:10 1030 01 -"}));
    EXPECT_EQ(in.read("s/Hareketler.txt"), QByteArray());
    EXPECT_EQ(in.read("z/veri.txt"), QByteArray());
    EXPECT_EQ(in.read("z/bozuk/records.txt").count('\n'), 1); // kept on the terminal

    const CollectionRecord record = ReadCollectionRecord(f.folder());
    EXPECT_TRUE(record.lastRun.failed);
    QStringList failed;
    for (const DeviceRecord& d : record.devices)
        if (d.failed)
            failed << d.type + "/" + d.device;
    EXPECT_EQ(sorted(failed), QStringList({"SBX/Yok", "ZK/sim:bozuk"}));
}

// While one run holds the collection's lock a second says so and touches nothing; a program
// that is neither collector is not started.
TEST(CollectRunTest, ASecondRunDoesNothingAndAnUnknownCollectorIsNotStarted) {
    SharedTestDatabases shared;
    ImportFixture f;
    Installation in;
    in.write("s/kapi/records.txt", lines({Record(1001, 1, "2024-03-05 08:00:00")}));
    in.sbxDevices({DeviceRow(7, "Kapi", "sim:kapi")});
    in.write("marker.sh", "#!/bin/sh\ntouch " + in.path("started").toUtf8() + "\n");
    QFile::setPermissions(in.path("marker.sh"), QFile::ReadOwner | QFile::ExeOwner);
    prepareDatabase(f,
                    {sbxType(in.exePath("sbx-collector", "s"), in.path("s/Hareketler.txt")),
                     zkType("BASKA", in.path("marker.sh"), in.path("veri.txt"))},
                    {"01001"});

    {
        TransactionFileLock running;
        ASSERT_TRUE(EnsureCollectionFolder(f.folder()));
        ASSERT_TRUE(running.acquire(CollectionFolder(f.folder()) + "/Toplama.kilit", 0, true));
        const CliRun second = collect(f);
        EXPECT_EQ(second.code, 3) << output(second);
        EXPECT_TRUE(second.out.contains("Başka bir toplama sürüyor")) << output(second);
        EXPECT_EQ(in.read("s/Hareketler.txt"), QByteArray("(yok)"));
        EXPECT_EQ(in.read("s/kapi/records.txt").count("\t1\n"), 0);
        EXPECT_FALSE(ReadCollectionRecord(f.folder()).lastRun.started.isValid());
    }
    const CliRun run = collect(f);
    EXPECT_EQ(run.code, 1) << output(run);
    EXPECT_TRUE(run.out.contains("BASKA: toplayıcı programı penceresiz çalıştırılamıyor"))
        << output(run);
    EXPECT_TRUE(run.out.contains("SBX / Kapi: okundu, 1 kayıt")) << output(run);
    EXPECT_FALSE(QFileInfo::exists(in.path("started")));
    EXPECT_EQ(f.pairs().size(), 1);
}

// The schedule as the user's systemd manager gets it: the units and drop-ins written for this
// installation pass systemd's own check, the timer is enabled and disabled through systemctl,
// and the service's command line collects without a password for the user who set it up.
TEST(CollectRunTest, TheScheduleWritesUnitsSystemdAcceptsAndItsRunNeedsNoPassword) {
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty()) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << "systemd-analyze yok (paket systemd)";
        GTEST_SKIP() << "systemd-analyze yok: birimler denetlenemiyor";
    }
    SharedTestDatabases shared;
    ImportFixture f;
    Installation in;
    in.write("s/kapi/records.txt", lines({Record(1001, 1, "2024-03-05 08:00:00")}));
    in.sbxDevices({DeviceRow(7, "Kapi", "sim:kapi")});
    prepareDatabase(f, {sbxType(in.exePath("sbx-collector", "s"), in.path("s/Hareketler.txt"))},
                    {"01001"});
    // systemctl stands in for the user's manager: it writes down what it was asked.
    in.write("fake/systemctl", "#!/bin/sh\necho \"$*\" >> " + in.path("systemctl.calls").toUtf8() +
                                   "\necho 'UnitFileState=enabled'\n");
    QFile::setPermissions(in.path("fake/systemctl"), QFile::ReadOwner | QFile::ExeOwner);
    const EnvironmentGuard path("PATH", in.path("fake").toUtf8() + ":" + qgetenv("PATH"));
    const EnvironmentGuard config("XDG_CONFIG_HOME", in.path("config").toUtf8());
    QDir(in.path("runtime")).mkpath(".");
    QFile::setPermissions(in.path("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(collect(f, {"--schedule", "every", "7m"}).code, 1);
    const CliRun on = collect(f, {"--schedule", "every", "15m"});
    ASSERT_EQ(on.code, 0) << output(on);
    EXPECT_EQ(in.read("systemctl.calls"), "--user daemon-reload\n"
                                          "--user enable --now dorvane-collect.timer\n");
    const QString units = in.path("config/systemd/user/");
    EXPECT_TRUE(in.read("config/systemd/user/dorvane-collect.timer.d/dorvane.conf")
                    .contains("\nOnCalendar=\nOnCalendar=*:0/15\n"));

    QProcess verify;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", in.path("runtime"));
    verify.setProcessEnvironment(env);
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {"--user", "verify", units + "dorvane-collect.service",
                           units + "dorvane-collect.timer"});
    ASSERT_TRUE(verify.waitForFinished(60000));
    EXPECT_EQ(verify.exitCode(), 0) << verify.readAll().toStdString();

    // The service's own command line and environment, as systemd would start them.
    const QString dropIn = in.read("config/systemd/user/dorvane-collect.service.d/dorvane.conf");
    QString exec, home;
    for (const QString& line : dropIn.split('\n')) {
        if (line.startsWith("ExecStart=") && line.size() > 10)
            exec = line.mid(10);
        if (line.startsWith("Environment="))
            home = QProcess::splitCommand(line.mid(12)).value(0).section('=', 1);
    }
    EXPECT_EQ(home, f.folder());
    QStringList command = QProcess::splitCommand(exec);
    ASSERT_EQ(command.size(), 3) << exec.toStdString();
    EXPECT_TRUE(QFileInfo(command[0]) == QFileInfo(DORVANE_CLI)) << exec.toStdString();
    const CliRun scheduled = RunCli(command.takeFirst(), command, home, QString());
    EXPECT_EQ(scheduled.code, 0) << output(scheduled);
    EXPECT_EQ(f.pairs().size(), 1);

    const CliRun status = collect(f, {"--schedule", "status"}, QString());
    EXPECT_EQ(status.code, 0) << output(status);
    EXPECT_TRUE(status.out.contains("Zamanlama: every 15m; kullanıcı: ADMIN")) << output(status);
    EXPECT_TRUE(status.out.contains("sonuç: başarılı")) << output(status);

    const CliRun off = collect(f, {"--schedule", "off"}, QString());
    EXPECT_EQ(off.code, 0) << output(off);
    EXPECT_TRUE(in.read("systemctl.calls").contains("--user disable --now dorvane-collect.timer"));
    EXPECT_FALSE(QFileInfo::exists(units + "dorvane-collect.timer.d/dorvane.conf"));
}
