#include "GatrovaFixture.h"

#include "common/ImportRunLock.h"
#include "gatrova/engine/Home.h"
#include "support/PrivateServerScope.h"
#include "terminals/ImportCheckpoint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace gatrova;

namespace {

const char* const kToken = "0C1F7A52-3B6E-4D0A-9E21-7F4B8C2D6A13";

struct Outcome {
    int code = -1;
    QString out, err;
};

QProcessEnvironment environmentWith(const QString& token) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(kTokenVariable);
    if (!token.isNull())
        env.insert(kTokenVariable, token);
    return env;
}

void start(QProcess& p, const QString& program, const QStringList& args,
           const QProcessEnvironment& env) {
    p.setProcessEnvironment(env);
    p.start(program, args);
}

Outcome finish(QProcess& p) {
    const bool finished = p.waitForFinished(180000);
    if (!finished)
        p.kill();
    p.waitForFinished();
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Lines of both persons on every day of February 2024, one every `step` minutes from 08:00 for
// `minutes` minutes.
QStringList februaryLines(int minutes, int step) {
    QStringList lines;
    for (int day = 1; day <= 28; ++day)
        for (int card = 1; card <= 2; ++card)
            for (int minute = 0; minute < minutes; minute += step)
                lines << Line(QString("%1").arg(card, 5, 10, QChar('0')),
                              QString("%1.02.2024").arg(day, 2, 10, QChar('0')),
                              QString("%1:%2")
                                  .arg(8 + minute / 60, 2, 10, QChar('0'))
                                  .arg(minute % 60, 2, 10, QChar('0')));
    return lines;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.addGroup(1, "Üretim");
        f.addPerson("00001", 1, 1, {}, {}, 30.0);
        f.addPerson("00002", 2, 1, {}, {}, 30.0);
        layout = f.addLayout(5);
        ASSERT_TRUE(Home::WriteLaunchSettings(settings(), f.path(), f.folder(), kToken));
        // The templates beside the program, as in an installation.
        QFile::link(SourcePath("Report"), QDir(f.folder()).filePath("Report"));
    }
    QString settings() const { return QDir(f.folder()).filePath("Data/Settings.ini"); }
    Outcome gatrova(const QStringList& args, const QString& token = kToken) {
        QProcess p;
        start(p, GATROVA_EXE, QStringList{"--home", f.folder()} + args, environmentWith(token));
        return finish(p);
    }
    int count(const char* table) {
        return f.dm().scalar(QString("select count(*) from ") + table).toInt();
    }

    // Gatrova and the main program's command line open the test's database as well.
    SharedTestDatabases shared;
    GatrovaFixture f;
    TerminalLayout layout;
};

} // namespace

TEST_F(ProgramTest, RunsOnlyWithTheLaunchToken) {
    const QStringList compute = {"--compute", "--from", "01.03.2024", "--to", "31.03.2024"};
    const struct {
        const char* name;
        QString token;
        QStringList args;
    } refused[] = {{"no token", QString(), compute},
                   {"wrong token", "0C1F7A52-3B6E-4D0A-9E21-7F4B8C2D6A14", compute},
                   {"empty token", "", compute},
                   {"token as argument", QString(), QStringList{kToken} + compute}};
    for (const auto& c : refused) {
        const Outcome r = gatrova(c.args, c.token);
        EXPECT_EQ(r.code, 3) << c.name;
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    // A program folder whose settings hold no token accepts none.
    QFile::remove(settings());
    EXPECT_EQ(gatrova(compute, "").code, 3);
    ASSERT_TRUE(Home::WriteLaunchSettings(settings(), f.path(), f.folder(), kToken));
    const Outcome ok = gatrova(compute);
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.startsWith("2 personel hesaplandı")) << ok.out.toStdString();
}

TEST_F(ProgramTest, BadInputWritesNothing) {
    f.writeFile({Line("00001", "01.03.2024", "08:00"), Line("00001", "01.03.2024", "09:10")});
    const QStringList transfer = {"--transfer", "--from",       "01.03.2024", "--to",
                                  "31.03.2024", "--given-date", "01.04.2024"};
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"unknown layout", {"--import", "--terminal", "YOK"}},
        {"no layout", {"--import"}},
        {"impossible date", {"--compute", "--from", "31.02.2024", "--to", "31.03.2024"}},
        {"range backwards", {"--compute", "--from", "31.03.2024", "--to", "01.03.2024"}},
        {"card not a number",
         {"--compute", "--from", "01.03.2024", "--to", "31.03.2024", "--card-from", "A1"}},
        {"transfer date outside", transfer + QStringList{"--date", "01.04.2024"}},
        {"bad step", transfer + QStringList{"--date", "31.03.2024", "--step", "abc"}},
        {"bad direction", transfer + QStringList{"--date", "31.03.2024", "--direction", "x"}},
        {"unknown report",
         {"--report", "kisisel", "--from", "01.03.2024", "--to", "31.03.2024", "--pdf", "x.pdf"}},
        {"bad grouping",
         {"--report", "general", "--from", "01.03.2024", "--to", "31.03.2024", "--group-by", "il",
          "--pdf", "x.pdf"}},
        {"two modes", {"--import", "--compute", "--terminal", "TEST"}},
    };
    for (const auto& c : cases) {
        const Outcome r = gatrova(c.args);
        EXPECT_EQ(r.code, 2) << c.name << " " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
    }
    EXPECT_EQ(count("extgc"), 0);
    EXPECT_EQ(count("exthesap"), 0);
    EXPECT_EQ(count("avans"), 0);
    EXPECT_GT(QFileInfo(layout.transferFile).size(), 0);
}

TEST_F(ProgramTest, ScheduledRunsFromImportToReport) {
    f.writeFile({Line("00001", "01.03.2024", "08:00"), Line("00001", "01.03.2024", "09:10"),
                 Line("00002", "01.03.2024", "08:00"), Line("00002", "01.03.2024", "08:30"),
                 Line("00009", "01.03.2024", "08:30")});
    Outcome r = gatrova({"--import", "--terminal", "TEST"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "Aktarılan Kayıt : 4  Hatalı Kayıt : 1");
    r = gatrova({"--compute", "--from", "01.03.2024", "--to", "31.03.2024", "--card-from", "1",
                 "--card-to", "1"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(f.results("00001"), QStringList{"01.03 70 70 35.00"});
    EXPECT_TRUE(f.results("00002").isEmpty());
    r = gatrova({"--transfer", "--from", "01.03.2024", "--to", "31.03.2024", "--date", "31.03.2024",
                 "--given-date", "05.04.2024", "--step", "0,5", "--direction", "-"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(f.dm().scalar("select miktar from avans where pkno = '00001'").toDouble(), -35.0);
    const QString pdf = QDir(f.folder()).filePath("genel.pdf");
    r = gatrova({"--report", "general", "--from", "01.03.2024", "--to", "31.03.2024", "--type",
                 "over", "--group-by", "grup", "--pdf", pdf});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

// The main program's command line and Gatrova work on the same database at the same time.
TEST_F(ProgramTest, RunsBesideTheMainProgram) {
    const QStringList lines = februaryLines(120, 3);
    f.writeFile(lines);
    QProcess gatrovaRun, mainRun;
    start(gatrovaRun, GATROVA_EXE, {"--home", f.folder(), "--import", "--terminal", "TEST"},
          environmentWith(kToken));
    QProcessEnvironment mainEnv = QProcessEnvironment::systemEnvironment();
    mainEnv.insert("DORVANE_HOME", f.folder());
    mainEnv.insert("DORVANE_PASSWORD", TestDatabase::kAdminPassword);
    start(mainRun, DORVANE_CLI,
          {"daily", "--database", f.path(), "--user", "ADMIN", "--from", "01.02.2024", "--to",
           "29.02.2024"},
          mainEnv);
    const Outcome main = finish(mainRun);
    const Outcome gatrova = finish(gatrovaRun);
    EXPECT_EQ(main.code, 0) << main.err.toStdString();
    EXPECT_EQ(gatrova.code, 0) << gatrova.err.toStdString();
    EXPECT_EQ(count("extgc"), lines.size() / 2);
}

// One import of a transfer file at a time: a second one, in another process, is refused while
// the first runs and stores nothing; two started together store every period once.
TEST_F(ProgramTest, ASecondImportOfTheFileIsRefusedWhileOneRuns) {
    const QStringList lines = februaryLines(240, 2);
    f.writeFile(lines);
    const qint64 fileSize = QFileInfo(layout.transferFile).size();
    {
        // The lock an import of the main program holds on the same file.
        ImportRunLock running;
        ASSERT_TRUE(running.take(
            terminals::ImportLockFile(f.folder(), terminals::CheckpointKey(layout.transferFile))));
        const Outcome refused = gatrova({"--import", "--terminal", "TEST"});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains("Aktarım sürüyor")) << refused.err.toStdString();
        EXPECT_EQ(count("extgc"), 0);
        EXPECT_EQ(QFileInfo(layout.transferFile).size(), fileSize);
    }
    QProcess first, second;
    for (QProcess* p : {&first, &second})
        start(*p, GATROVA_EXE, {"--home", f.folder(), "--import", "--terminal", "TEST"},
              environmentWith(kToken));
    int refusals = 0;
    for (QProcess* p : {&first, &second}) {
        const Outcome r = finish(*p);
        const bool refused = r.code == 1 && r.err.contains("Aktarım sürüyor");
        EXPECT_TRUE(r.code == 0 || refused) << r.code << " " << r.err.toStdString();
        refusals += refused ? 1 : 0;
    }
    EXPECT_LE(refusals, 1);
    EXPECT_EQ(count("extgc"), lines.size() / 2);
    EXPECT_EQ(QFileInfo(layout.transferFile).size(), 0);
}

// An engine folder of the installation that cannot be made or is not safe ends the run with
// the refusal in Turkish, never with an abort.
TEST_F(ProgramTest, ARefusedEngineFolderIsExplained) {
    const QStringList compute = {"--compute", "--from", "01.03.2024", "--to", "31.03.2024"};
    const QString engineFolder = QStringLiteral("Temp/firebird-%1").arg(::geteuid());
    const struct {
        const char* name;
        std::function<void(const QDir&)> spoil;
        const char* message;
    } cases[] = {
        {"Temp is a file",
         [](const QDir& d) {
             QFile file(d.filePath("Temp"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "Veri tabanı motorunun klasörü güvenli değil"},
        {"engine folder writable by everybody",
         [&](const QDir& d) {
             ASSERT_TRUE(d.mkpath(engineFolder));
             QFile::setPermissions(d.filePath(engineFolder), QFileDevice::Permissions(0x7777));
         },
         "Veri tabanı motorunun klasörü güvenli değil"},
    };
    for (const auto& c : cases) {
        QTemporaryDir installation;
        c.spoil(QDir(installation.path()));
        ASSERT_TRUE(Home::WriteLaunchSettings(settings(), f.path(), installation.path(), kToken));
        const Outcome r = gatrova(compute);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.err.startsWith(QString("Gatrova: ") + c.message)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("terminate")) << c.name;
    }
}

// Gatrova placed where the main program's "WC" looks for it (Gatrova100 of its program folder)
// finds the templates of that installation, as the main program does.
TEST_F(ProgramTest, APlacedGatrovaFindsTheInstallationsTemplates) {
    const QDir own(QDir(f.folder()).filePath("Gatrova100"));
    ASSERT_TRUE(own.mkpath("."));
    ASSERT_TRUE(QFile::copy(GATROVA_EXE, own.filePath("Gatrova")));
    ASSERT_TRUE(
        Home::WriteLaunchSettings(own.filePath("Data/Settings.ini"), f.path(), f.folder(), kToken));
    const QString pdf = QDir(f.folder()).filePath("genel.pdf");
    QProcessEnvironment env = environmentWith(kToken);
    env.remove("DORVANE_HOME");
    QProcess p;
    start(p, own.filePath("Gatrova"),
          {"--report", "general", "--from", "01.03.2024", "--to", "31.03.2024", "--pdf", pdf}, env);
    const Outcome r = finish(p);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}
