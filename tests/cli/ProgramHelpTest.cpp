// Every program of the suite answers --help and --version on standard output and exits,
// without opening a window or touching a database: no display is reachable here, so a
// program that tried to open its window would fail instead.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Program {
    const char* path;
    const char* name;
    const char* usageStart;
};

const Program kPrograms[] = {
    {DORVANE_MAIN, "dorvane", "Kullanım: dorvane"},
    {GATROVA, "Gatrova", "Kullanım: Gatrova"},
    {SBX_COLLECTOR, "sbx-collector", "Kullanım: sbx-collector"},
    {ZK_COLLECTOR, "zk-collector", "Kullanım: zk-collector"},
    {DORVANE_CLI, "dorvane-cli", "Kullanım: dorvane-cli"},
    {ZK_EMULATOR, "zk-terminal-emulator", "Kullanım: zk-terminal-emulator"},
};

struct ProgramRun {
    int code = -1;
    QString out;
};

ProgramRun run(const QString& program, const QStringList& args, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "GATROVA_TOKEN"})
        env.remove(name);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DORVANE_HOME", home);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace

TEST(ProgramHelp, HelpAndVersionArePrintedWithoutAWindow) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const Program& p : kPrograms) {
        for (const char* option : {"--help", "-h"}) {
            const ProgramRun help = run(p.path, {option}, home.path());
            EXPECT_EQ(help.code, 0) << p.name << " " << option;
            EXPECT_TRUE(help.out.startsWith(QString::fromUtf8(p.usageStart)))
                << p.name << ": " << help.out.toStdString();
            EXPECT_TRUE(help.out.contains("--version")) << p.name;
        }
        const ProgramRun version = run(p.path, {"--version"}, home.path());
        EXPECT_EQ(version.code, 0) << p.name;
        EXPECT_EQ(version.out, QString("%1 %2\n").arg(p.name, DORVANE_VERSION_TEXT)) << p.name;
    }
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "nothing is written to the program folder";
}
