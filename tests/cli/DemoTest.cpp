// dorvane-cli demo builds a sample company whose month holds what the programs are tried on;
// the general payroll printed from it totals its wage rows; the pay statements print from the
// build folder's own templates.
#include "db/TDmod.h"
#include "reports/ValueFormat.h"
#include "support/CliRun.h"
#include "support/PrivateServerScope.h"
#include "support/ReportOutput.h"
#include "support/RequiredTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

namespace {

class DemoCompany : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        // The command line and this test open the sample database at the same time: both go
        // through the server of the folder's installation.
        server = new PrivateServerScope(folder->path());
        QFile pw(folder->filePath("pw"));
        ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
        pw.write("Gizli1\n");
        pw.close();
        demo = new CliRun(RunCli(DORVANE_CLI,
                                 {"demo", "--database", database(), "--admin-password-file",
                                  folder->filePath("pw"), "--persons", "12", "--month", "03.2026"},
                                 folder->path(), "Gizli1"));
    }
    static void TearDownTestSuite() {
        delete demo;
        delete server;
        delete folder;
    }
    static QString database() { return folder->filePath("ornek.gdb"); }

    void SetUp() override {
        ASSERT_EQ(demo->code, 0) << demo->err.toStdString() << demo->out.toStdString();
        dm.connect(database());
    }

    int count(const QString& sql) { return dm.select(sql).value(0, 0).toInt(); }

    QStringList reportArgs(const QString& name, const QString& pdf) {
        return {"report", "--database", database(),   "--user", "ADMIN", "--from", "01.03.2026",
                "--to",   "31.03.2026", "--template", name,     "--pdf", pdf};
    }

    static QTemporaryDir* folder;
    static PrivateServerScope* server;
    static CliRun* demo;
    TDmod dm;
};

QTemporaryDir* DemoCompany::folder = nullptr;
PrivateServerScope* DemoCompany::server = nullptr;
CliRun* DemoCompany::demo = nullptr;

TEST_F(DemoCompany, MonthHoldsWhatTheProgramsAreTriedOn) {
    EXPECT_TRUE(demo->out.contains("Örnek firma hazır: 12 personel")) << demo->out.toStdString();
    const std::pair<const char*, int> atLeast[] = {
        {"select count(*) from kimlik", 12},
        {"select count(*) from grup", 3},
        {"select count(*) from puanbilgi", 3},
        {"select count(*) from donem", 3},
        {"select count(*) from tatil", 2},
        // the night shift: pairs that end the day after they start
        {"select count(*) from gircik where ctarih = gtarih + 1", 20},
        // a forgotten exit
        {"select count(*) from gircik where ctarih is null", 1},
        // lateness and early leaving in the daily rows
        {"select count(*) from puantaj where gecd > 0", 3},
        {"select count(*) from puantaj where erkend > 0", 3},
        // the leave card of the import, the annual leave and the doctor's visit
        {"select count(*) from ozelizin", 5},
        {"select count(*) from avans where miktar < 0", 1},
        {"select count(*) from avans where miktar > 0", 1},
        {"select count(*) from ucretler", 12},
    };
    for (const auto& [sql, least] : atLeast)
        EXPECT_GE(count(sql), least) << sql;
    EXPECT_GT(dm.select("select sum(ucret2) from ucretler").value(0, 0).toDouble(), 0)
        << "overtime";
}

// The sample terminal's transaction file lives in the program folder and still holds a few
// lines of the first workday after the month, which a first import takes in.
TEST_F(DemoCompany, SampleTerminalFileWaitsInTheProgramFolder) {
    const QString file =
        dm.select("select TRANSFILE from SAAT where TIP = ?", {"Örnek"}).value(0, 0).toString();
    EXPECT_EQ(file, folder->filePath("Data/OrnekVeri.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].mid(6, 10), "01 04 2026") << lines[0].toStdString();
    const qsizetype waiting = lines.size() - 1;
    EXPECT_TRUE(demo->out.contains(QString("aktarılmayı bekleyen %1 kayıt").arg(waiting)))
        << demo->out.toStdString();

    const int pairsBefore = count("select count(*) from gircik");
    const CliRun import = RunCli(
        DORVANE_CLI, {"import", "--database", database(), "--user", "ADMIN", "--type", "Örnek"},
        folder->path(), "Gizli1");
    ASSERT_EQ(import.code, 0) << import.err.toStdString() << import.out.toStdString();
    EXPECT_TRUE(import.out.contains(QString("Aktarilan Kayit Sayisi: %1;").arg(waiting)))
        << import.out.toStdString();
    EXPECT_GT(count("select count(*) from gircik"), pairsBefore);
}

TEST_F(DemoCompany, GeneralPayrollTotalsAreTheSumsOfTheWageRows) {
    ReportOutput out;
    const QString pdf = out.file("demo-bordro.pdf");
    const CliRun r = RunCli(DORVANE_CLI, reportArgs("GenelBordro", pdf), folder->path(), "Gizli1");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Genel Maaş Bordrosu: 12 personel")) << r.out.toStdString();
    REQUIRE_TOOL(HavePdfText(), "pdftotext");
    const QString text = PdfText(pdf);
    const auto whole = [](double v) { return reports::FormatNumber(v, "#,# ").trimmed(); };
    const db::Rows sums = dm.select(
        "select sum(ucret1), sum(ucret2), sum(yolu), sum(yemeku), sum(ekkaz), sum(ekkes), "
        "sum(nckalan + fmkalan) from ucretler where bastar = ? and bittar = ?",
        {QDate(2026, 3, 1), QDate(2026, 3, 31)});
    for (int c = 0; c < sums.columns.size(); ++c) {
        const QString total = whole(sums.value(0, c).toDouble());
        EXPECT_TRUE(text.contains(total))
            << sums.columns[c].toStdString() << " " << total.toStdString() << "\n"
            << text.toStdString();
    }
    const db::Rows names = dm.select("select ad, soyad from kimlik");
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(
            text.contains(names.value(i, 0).toString() + " " + names.value(i, 1).toString()));
}

// Run as the README shows: the build's own program, no DORVANE_HOME; its folder has Report/.
TEST_F(DemoCompany, PayStatementsPrintFromTheBuildFolder) {
    const QString program = DORVANE_CLI;
    ASSERT_TRUE(QFileInfo::exists(QFileInfo(program).dir().filePath("Report/Pusula.frf")));
    ReportOutput out;
    const QString pdf = out.file("demo-pusula.pdf");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DORVANE_HOME");
    env.insert("DORVANE_PASSWORD", "Gizli1");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder->path());
    // The build folder's program runs the database server of the build folder's installation:
    // this test lets go of the database first, and stops that server on every path.
    dm.disconnect();
    const std::unique_ptr<void, std::function<void(void*)>> stopServer(this, [&](void*) {
        QProcess stop;
        stop.setProcessEnvironment(env);
        stop.start(program, {"server", "stop"});
        stop.waitForFinished(60000);
    });
    p.start(program, reportArgs("Pusula", pdf));
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput())
                    .contains("Personel Maaş Pusulası: 12 personel"));
}

} // namespace
