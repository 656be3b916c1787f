#include "gatrova/ui/Start.h"
#include "gatrova/engine/Home.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

// Its own program: the engine of a process is pointed at an installation once, and this test
// needs a process in which that has not happened yet, as in Gatrova's main.
namespace {

TEST(GatrovaStartTest, ARefusedEngineFolderIsShownInABox) {
    QStringList seen;
    ui::SetMessageHandler([&](QWidget*, const ui::MessageRequest& r) {
        seen << r.title + ": " + r.text;
        return QMessageBox::Ok;
    });
    const struct {
        const char* name;
        bool tempIsAFile;
    } cases[] = {{"Temp is a file", true}, {"engine folder writable by everybody", false}};
    for (const auto& c : cases) {
        QTemporaryDir program, installation;
        const QDir dir(installation.path());
        if (c.tempIsAFile) {
            QFile file(dir.filePath("Temp"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            const QString engine = QStringLiteral("Temp/firebird-%1").arg(::geteuid());
            ASSERT_TRUE(dir.mkpath(engine));
            QFile::setPermissions(dir.filePath(engine), QFileDevice::Permissions(0x7777));
        }
        const QString settings = QDir(program.path()).filePath("Data/Settings.ini");
        ASSERT_TRUE(gatrova::Home::WriteLaunchSettings(settings, "db.gdb", installation.path(),
                                                       "0C1F7A52-3B6E-4D0A-9E21-7F4B8C2D6A13"));
        seen.clear();
        EXPECT_FALSE(gatrova_ui::UseInstallationEngine(gatrova::Home(program.path()), false))
            << c.name;
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_TRUE(seen[0].startsWith("Uyarı: Veri tabanı motorunun klasörü güvenli değil"))
            << seen[0].toStdString();
    }
    ui::SetMessageHandler({});
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
