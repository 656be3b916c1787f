// The Debian package: what dpkg-deb reports of it, its desktop entries, and the installed
// layout at work — the packaged dorvane-cli, unpacked, builds a sample company and prints the
// pay statements from the packaged templates with its data in the user's own folder.
#include "support/RequiredTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString out;
};

Outcome run(const QString& program, const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            const QString& folder = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(900000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

// The package is built once for the tests of the suite.
class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        packages = new QTemporaryDir;
        for (const char* tool : {"cpack", "dpkg-deb", "desktop-file-validate"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                missing = QString(tool) + " yok";
        if (!missing.isEmpty())
            return;
        built = run("cpack",
                    {"-G", "DEB", "--config", QString(DORVANE_BUILD_DIR) + "/CPackConfig.cmake",
                     "-B", packages->path()});
        const QStringList debs = QDir(packages->path()).entryList({"dorvane_*.deb"}, QDir::Files);
        if (debs.size() == 1)
            deb = packages->filePath(debs.first());
    }
    static void TearDownTestSuite() { delete packages; }

    void SetUp() override {
        REQUIRE_TOOL(missing.isEmpty(), missing.toStdString());
        for (const char* program : {"dorvane", "dorvane-cli"})
            ASSERT_TRUE(QFileInfo::exists(QDir(DORVANE_BIN_DIR).filePath(program))) << program;
        ASSERT_EQ(built.code, 0) << built.out.toStdString();
        ASSERT_FALSE(deb.isEmpty()) << built.out.toStdString();
    }

    static inline QTemporaryDir* packages = nullptr;
    static inline QString missing;
    static inline Outcome built;
    static inline QString deb;
    QTemporaryDir dir;
};

TEST_F(Package, InfoContentsAndDesktopEntries) {
    const Outcome info = run("dpkg-deb", {"--info", deb});
    ASSERT_EQ(info.code, 0) << info.out.toStdString();
    for (const char* expected :
         {"Package: dorvane", "Architecture: amd64", "libqt6widgets6", "libfbclient2",
          "firebird3.0-server-core", "libsodium23", "libxlsxwriter4", "qt6-qpa-plugins"})
        EXPECT_TRUE(info.out.contains(expected)) << expected << "\n" << info.out.toStdString();

    const Outcome contents = run("dpkg-deb", {"--contents", deb});
    ASSERT_EQ(contents.code, 0);
    for (const char* path :
         {"./usr/bin/dorvane", "./usr/bin/dorvane-cli", "./usr/share/dorvane/Report/Pusula.frf",
          "./usr/share/dorvane/Yardim/index.html", "./usr/share/dorvane/Yardim/sgba.html",
          "./usr/share/dorvane/db/schema.sql", "./usr/share/applications/dorvane.desktop",
          "./usr/share/icons/hicolor/scalable/apps/dorvane.svg",
          "./usr/share/applications/zk-collector.desktop", "./usr/bin/zk-terminal-emulator",
          "./usr/bin/Gatrova", "./usr/share/applications/Gatrova.desktop",
          "./usr/bin/sbx-collector", "./usr/share/applications/sbx-collector.desktop"})
        EXPECT_TRUE(contents.out.contains(path)) << path << "\n" << contents.out.toStdString();

    const QString root = dir.filePath("root");
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, root}).code, 0);
    const QStringList entries =
        QDir(root + "/usr/share/applications").entryList({"*.desktop"}, QDir::Files);
    ASSERT_FALSE(entries.isEmpty());
    for (const QString& entry : entries) {
        const QString path = root + "/usr/share/applications/" + entry;
        const Outcome valid = run("desktop-file-validate", {path});
        EXPECT_EQ(valid.code, 0) << entry.toStdString() << "\n" << valid.out.toStdString();
        EXPECT_TRUE(valid.out.trimmed().isEmpty()) << valid.out.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains("Name[tr]=")) << entry.toStdString();
        const QString exec = text.section("Exec=", 1).section('\n', 0, 0).trimmed();
        EXPECT_TRUE(QFileInfo::exists(root + "/usr/bin/" + exec)) << exec.toStdString();
    }
}

TEST_F(Package, ProgramsAreStrippedAndTheirDebugInformationIsPackagedApart) {
    EXPECT_LE(QFileInfo(deb).size(), 20 * 1024 * 1024) << "the package stays small";
    EXPECT_EQ(QDir(packages->path()).entryList({"dorvane-dbgsym_*.ddeb"}, QDir::Files).size(), 1);

    const QString root = dir.filePath("root");
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, root}).code, 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("kullanici"));
    env.remove("DORVANE_HOME");
    for (const char* program : {"dorvane", "dorvane-cli", "Gatrova", "sbx-collector",
                                "zk-collector", "zk-terminal-emulator"}) {
        const QString path = root + "/usr/bin/" + program;
        const Outcome sections = run("readelf", {"-S", "--wide", path});
        ASSERT_EQ(sections.code, 0) << program;
        EXPECT_FALSE(sections.out.contains(".debug_info")) << program << " is stripped";
        const Outcome version = run(path, {"--version"}, env, dir.path());
        EXPECT_EQ(version.code, 0) << program;
        EXPECT_EQ(version.out, QString("%1 %2\n").arg(program, DORVANE_VERSION_TEXT)) << program;
    }
}

TEST_F(Package, LintianFindsNoErrors) {
    if (QStandardPaths::findExecutable("lintian").isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "lintian yok";
        GTEST_SKIP() << "lintian yok";
    }
    const Outcome report = run("lintian", {"--tag-display-limit", "0", deb});
    for (const QString& line : report.out.split('\n'))
        EXPECT_FALSE(line.startsWith("E: ")) << line.toStdString();
}

TEST_F(Package, InstalledProgramsUseTheSharedTemplatesAndAUserFolder) {
    const QString root = dir.filePath("root");
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, root}).code, 0);
    const QString cli = root + "/usr/bin/dorvane-cli";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DORVANE_HOME");
    const QString user = dir.filePath("kullanici");
    env.insert("XDG_DATA_HOME", user);
    env.insert("DORVANE_PASSWORD", "Gizli1");
    QFile pw(dir.filePath("pw"));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("Gizli1\n");
    pw.close();
    const QString database = dir.filePath("ornek.gdb");
    // The installed program starts the database server of its per-user folder: stop it on every
    // path.
    const std::unique_ptr<void, std::function<void(void*)>> stopServer(this, [&](void*) {
        run(cli, {"server", "stop"}, env, dir.path());
    });
    const Outcome demo = run(cli,
                             {"demo", "--database", database, "--admin-password-file",
                              dir.filePath("pw"), "--persons", "3", "--month", "03.2026"},
                             env, dir.path());
    ASSERT_EQ(demo.code, 0) << demo.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(user + "/dorvane/Temp")) << "program folder under XDG_DATA_HOME";
    const Outcome statements =
        run(cli,
            {"report", "--database", database, "--user", "ADMIN", "--from", "01.03.2026", "--to",
             "31.03.2026", "--template", "Pusula", "--pdf", dir.filePath("pusula.pdf")},
            env, dir.path());
    EXPECT_EQ(statements.code, 0) << statements.out.toStdString();
    EXPECT_TRUE(statements.out.contains("Personel Maaş Pusulası: 3 personel"))
        << statements.out.toStdString();
}

} // namespace
