#include "db/BackgroundWrites.h"
#include "db/DatabaseSetup.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

using db::DbError;
using db::Rows;

namespace {

QStringList columnsOf(TDmod& dm, const QString& table) {
    const Rows rows = dm.select("select trim(rdb$field_name) from rdb$relation_fields "
                                "where rdb$relation_name = ? order by rdb$field_position",
                                {table.toUpper()});
    QStringList names;
    for (int r = 0; r < rows.size(); ++r)
        names << rows.value(r, 0).toString();
    return names;
}

const QString kLongName = QString("Ğ").repeated(20); // 40 bytes

// Values whose types, nulls and text lengths change from run to run, in both directions.
const QList<db::Params> kChangingShapes{
    {1, "00001", "Ali", 100.5, QDate(2026, 1, 2)},
    {2, "00002", kLongName, QVariant(), QVariant()},
    {3, "3", "", 7, QDate(2026, 1, 3)},
    {4, QVariant(), "İ", 2.25, QDate(2026, 1, 4)},
    {5, "00005", kLongName.left(3), QVariant(), QDate(2026, 1, 5)}};
const char* const kInsertOfChangingShapes =
    "insert into kimlik (ps, pkno, soyad, maas, igtarih) values (?, ?, ?, ?, ?)";

void expectChangingShapesStored(TDmod& dm) {
    const Rows rows = dm.select("select ps, pkno, soyad, maas, igtarih from kimlik order by ps");
    ASSERT_EQ(rows.size(), kChangingShapes.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 5; ++c) {
            const QVariant want = kChangingShapes[r][c];
            const QVariant got = rows.value(r, c);
            EXPECT_EQ(got.isNull(), want.isNull()) << r << "," << c;
            if (!want.isNull()) {
                EXPECT_EQ(got.toString(), want.toString()) << r << "," << c;
            }
        }
}

} // namespace

TEST(TDmodTest, NumberingStartsAtOneAndFollowsTheLargestValue) {
    TestDatabase t;
    EXPECT_EQ(t.dm().nextRowNumber("gircik"), "1");
    EXPECT_EQ(t.dm().largestValue("Select Max(Kod) From bolum"), 0);

    t.dm().exec("insert into gircik (sira, pkno) values (?, ?)", {41, "00007"});
    t.dm().exec("insert into bolum (kod, ad) values (?, ?)", {9, "Üretim"});
    EXPECT_EQ(t.dm().nextRowNumber("gircik"), "42");
    EXPECT_EQ(t.dm().largestValue("Select Max(Kod) From bolum"), 9);
    EXPECT_THROW(t.dm().nextRowNumber("gircik; drop table x"), DbError);
}

TEST(TDmodTest, ValuesRoundTripWithTheirTypes) {
    TestDatabase t;
    const QString name = "Şule \"Ç\" İğ'ı";
    const QDate day(2026, 12, 14);
    t.dm().exec("insert into kimlik (ps, pkno, ad, igtarih, maas, kulizin, resim) "
                "values (?, ?, ?, ?, ?, ?, ?)",
                {7, "00007", name, day, 12345.67, QVariant(), QByteArray("\x00\x01\xff", 3)});
    const Rows rows = t.dm().select(
        "select ad, igtarih, maas, kulizin, resim, ps from kimlik where pkno = ?", {"00007"});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, "AD").toString(), name);
    EXPECT_EQ(rows.value(0, "IGTARIH").toDate(), day);
    EXPECT_DOUBLE_EQ(rows.value(0, "MAAS").toDouble(), 12345.67);
    EXPECT_TRUE(rows.value(0, "KULIZIN").isNull());
    EXPECT_EQ(rows.value(0, "RESIM").toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(rows.value(0, "PS").toInt(), 7);
}

// One prepared statement run with values of changing shape.
TEST(TDmodTest, PreparedStatementTakesValuesOfChangingShape) {
    TestDatabase t;
    {
        db::Transaction tr = t.dm().begin();
        db::Statement insert = tr.prepare(kInsertOfChangingShapes);
        for (const db::Params& run : kChangingShapes)
            insert.exec(run);
        tr.commit();
    }
    expectChangingShapesStored(t.dm());

    db::Transaction tr = t.dm().begin();
    db::Statement byCard = tr.prepare("select ps from kimlik where pkno = ? or soyad = ?");
    EXPECT_EQ(byCard.select({"00002", QVariant()}).value(0, 0).toInt(), 2);
    EXPECT_EQ(byCard.select({QVariant(), kLongName}).value(0, 0).toInt(), 2);
    EXPECT_EQ(byCard.select({"3", "x"}).value(0, 0).toInt(), 3);
    EXPECT_TRUE(byCard.select({QVariant(), QVariant()}).empty());
    EXPECT_THROW(byCard.select({"00001"}), DbError);
    EXPECT_EQ(byCard.select({"00005", "-"}).value(0, 0).toInt(), 5);
}

// Every run's values laid out before the first run: each message keeps its own layout while the
// next ones are laid out. A picture needs the connection and cannot be laid out ahead.
TEST(TDmodTest, ValuesLaidOutAheadKeepTheirOwnLayout) {
    TestDatabase t;
    {
        db::Transaction tr = t.dm().begin();
        db::Statement insert = tr.prepare(kInsertOfChangingShapes);
        std::vector<db::Message> messages;
        for (const db::Params& run : kChangingShapes)
            messages.push_back(insert.message(run));
        for (const db::Message& m : messages)
            insert.run(m);
        db::Statement picture = tr.prepare("update kimlik set resim = ? where ps = ?");
        EXPECT_THROW(picture.message({QByteArray("\x01", 1), 1}), DbError);
        tr.commit();
    }
    expectChangingShapesStored(t.dm());
}

TEST(TDmodTest, DialectOneDateArithmeticGivesTheDayBefore) {
    TestDatabase t;
    t.dm().exec("insert into gircik (sira, pkno, gtarih) values (1, '1', ?)", {QDate(2026, 3, 1)});
    const Rows rows = t.dm().select("select sira from gircik where gtarih = cast(? as date) - 1",
                                    {QDate(2026, 3, 2)});
    EXPECT_EQ(rows.size(), 1);
}

TEST(TDmodTest, TransactionRollsBackUnlessCommitted) {
    TestDatabase t;
    {
        db::Transaction tr = t.dm().begin();
        db::Statement insert = tr.prepare("insert into bolum (kod, ad) values (?, ?)");
        for (int k = 1; k <= 3; ++k)
            insert.exec({k, QString("Bölüm %1").arg(k)});
        EXPECT_EQ(tr.scalar("select count(*) from bolum").toInt(), 3);
    }
    EXPECT_EQ(t.dm().scalar("select count(*) from bolum").toInt(), 0);

    db::Transaction tr = t.dm().begin();
    tr.exec("insert into bolum (kod, ad) values (1, 'A')");
    tr.commit();
    EXPECT_EQ(t.dm().scalar("select count(*) from bolum").toInt(), 1);
}

// A read given to the writing thread sees the writes given before it; when one of them fails,
// its reader gets that write's error.
TEST(TDmodTest, ReadsOnTheWritingThreadFollowTheWritesBeforeThem) {
    TestDatabase t;
    db::Transaction tr = t.dm().begin();
    db::Statement insert = tr.prepare("insert into bolum (kod, ad) values (?, ?)");
    db::Statement count = tr.prepare("select count(*) from bolum");
    db::BackgroundWrites writes;
    for (int k = 1; k <= 20; ++k)
        writes.post(insert, {k, "Bölüm"});
    std::future<Rows> counted = writes.postRead([&] { return count.select(); });
    EXPECT_EQ(counted.get().value(0, 0).toInt(), 20);

    // The error comes with the read, or with giving it when the write failed before.
    writes.post(insert, {1, "Aynı kod"});
    EXPECT_THROW(writes.postRead([&] { return count.select(); }).get(), DbError);
    writes.drop();
    tr.rollback();
}

TEST(TDmodTest, TextOutsideTheCodePageIsRefusedWithAnError) {
    TestDatabase t;
    EXPECT_THROW(t.dm().exec("insert into bolum (kod, ad) values (1, ?)", {"Ω∑ 漢字"}), DbError);
}

TEST(TDmodTest, PayrollFieldColumnsAreAddedAndDroppedTogether) {
    TestDatabase t;
    {
        db::Transaction tr = t.dm().begin();
        db::AddPayrollFieldColumns(tr, 3);
        tr.commit();
    }
    for (const QString c : {"SAAT3", "DAKIKA3", "GUN3"})
        EXPECT_TRUE(columnsOf(t.dm(), "PUANTAJ").contains(c)) << c.toStdString();
    for (const QString c : {"SAAT3", "GUN3", "UCRET3"})
        EXPECT_TRUE(columnsOf(t.dm(), "UCRETLER").contains(c)) << c.toStdString();

    // A change that fails at its last column leaves none of the first five behind.
    {
        db::Transaction tr = t.dm().begin();
        tr.execDdl("Alter Table Puantaj Add Gun4 Smallint");
        tr.commit();
    }
    {
        db::Transaction tr = t.dm().begin();
        EXPECT_THROW(db::AddPayrollFieldColumns(tr, 4), DbError);
    }
    EXPECT_FALSE(columnsOf(t.dm(), "PUANTAJ").contains("SAAT4"));
    EXPECT_FALSE(columnsOf(t.dm(), "UCRETLER").contains("UCRET4"));
    {
        db::Transaction tr = t.dm().begin();
        db::DropPayrollFieldColumns(tr, 3);
        tr.commit();
    }
    EXPECT_FALSE(columnsOf(t.dm(), "PUANTAJ").contains("SAAT3"));
    EXPECT_FALSE(columnsOf(t.dm(), "UCRETLER").contains("UCRET3"));
}

TEST(TDmodTest, SchemaHasReferenceRowsAndDatabaseAssignedKeys) {
    TestDatabase t;
    EXPECT_EQ(t.dm().scalar("select count(*) from yuvarla").toInt(), 1);
    EXPECT_EQ(t.dm().scalar("select count(*) from gceza").toInt(), 1);
    EXPECT_EQ(t.dm().scalar("select count(*) from ililce where pkod is not null").toInt(), 81);
    EXPECT_EQ(t.dm().scalar("select ad from ililce where pkod = '34'").toString(), "İstanbul");

    t.dm().exec("insert into avans (pkno, tarih, miktar, turkod) values ('1', ?, 10, 1)",
                {QDate(2026, 1, 5)});
    t.dm().exec("insert into avans (pkno, tarih, miktar, turkod) values ('1', ?, 20, 1)",
                {QDate(2026, 1, 6)});
    const Rows keys = t.dm().select("select kod from avans order by kod");
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.value(0, 0).isNull());
    EXPECT_NE(keys.value(0, 0), keys.value(1, 0));
}

TEST(TDmodTest, TwoProcessesShareOneDatabaseThroughThePrivateServer) {
    SharedTestDatabases shared;
    TestDatabase t;
    t.dm().exec("insert into bolum (kod, ad) values (1, 'Birinci')");
    QProcess other;
    other.start(SHARED_OPEN_HELPER, {t.folder(), t.path()});
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    EXPECT_EQ(other.readAllStandardOutput().trimmed(), "2");
    EXPECT_EQ(t.dm().scalar("select ad from bolum where kod = 2").toString(), "İkinci süreç");
}

// The backup goes through the services manager of whichever engine holds the database, and
// only its owner can read it: it holds salaries and password hashes.
TEST(TDmodTest, BackupFileIsOwnerOnlyAndRestoresWithGbak) {
    for (bool throughServer : {false, true}) {
        std::optional<SharedTestDatabases> shared;
        if (throughServer)
            shared.emplace();
        TestDatabase t;
        t.dm().exec("insert into bolum (kod, ad) values (1, 'Yedeklenen Şube')");
        const QString backup = t.folder() + "/Temp/_01012026.gbk";
        db::BackupDatabase(t.path(), backup);
        db::BackupDatabase(t.path(), backup); // a second backup of the day replaces the first
        EXPECT_EQ(QFile::permissions(backup), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser);

        const QString restored = t.folder() + "/restored.gdb";
        QProcess gbak;
        gbak.start("gbak", {"-c", "-user", "SYSDBA", backup, restored});
        ASSERT_TRUE(gbak.waitForFinished(120000));
        ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
        TDmod copy;
        copy.connect(restored);
        EXPECT_EQ(copy.scalar("select ad from bolum where kod = 1").toString(), "Yedeklenen Şube");
    }
}

// A restore replaces the database only with a copy that was restored and opened first, and
// only while no program has the database open; otherwise the database stays as it was.
TEST(TDmodTest, RestoreIsCheckedBeforeItReplacesTheDatabase) {
    SharedTestDatabases shared;
    TestDatabase t;
    t.dm().exec("insert into bolum (kod, ad) values (1, 'Yedekte')");
    const QString backup = t.folder() + "/Temp/yedek.gbk";
    db::BackupDatabase(t.path(), backup);
    t.dm().exec("insert into bolum (kod, ad) values (2, 'Yedekten Sonra')");

    const QString broken = t.folder() + "/Temp/bozuk.gbk";
    QFile garbage(broken);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    const auto refusal = [&](const QString& file) {
        try {
            db::RestoreDatabase(file, t.path());
        } catch (const DbError& e) {
            return e.text;
        }
        return QString();
    };
    EXPECT_TRUE(refusal(broken).contains("değiştirilmedi"));
    EXPECT_TRUE(refusal(backup).contains("kullanımda")); // this test's own connection
    EXPECT_EQ(t.dm().scalar("select count(*) from bolum where kod in (1, 2)").toInt(), 2);
    EXPECT_FALSE(QFile::exists(t.path() + ".geri"));

    t.dm().disconnect();
    db::RestoreDatabase(backup, t.path());
    t.dm().connect(t.path());
    EXPECT_EQ(t.dm().scalar("select count(*) from bolum where kod in (1, 2)").toInt(), 1);
    EXPECT_TRUE(QFile::exists(t.path() + ".onceki"));
}
