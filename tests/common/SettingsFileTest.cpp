#include "common/IniFile.h"
#include "common/TransactionFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A settings file as an installation carried over from Windows has it: backslashes,
// quotes, ';' in values, comments, Windows-1254 letters (0xDE = Ş, 0xFD = ı) and CR LF.
const QByteArray kCarriedOver = "; Dorvane ayarlar\xFD\r\n"
                                "[Database]\r\n"
                                "Path=Data\\Database.gdb\r\n"
                                "Folder = C:\\Dorvane\\Data\\Database.gdb\r\n"
                                "Server=\"SUNUCU\";yedek\r\n"
                                "\r\n"
                                "[Transfer]\r\n"
                                "# son aktar\xFDm\r\n"
                                "LoadedDate=01 Mart 2026 Pazar\r\n"
                                "Firma=\xDE"
                                "ahin Tekstil\r\n";

TEST(IniFileTest, ReadsValuesAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    WriteAll(path, kCarriedOver);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Database", "Path"), "Data\\Database.gdb");
    EXPECT_EQ(ini.value("database", "FOLDER"), "C:\\Dorvane\\Data\\Database.gdb");
    EXPECT_EQ(ini.value("Database", "Server"), "\"SUNUCU\";yedek");
    EXPECT_EQ(ini.value("Transfer", "Firma"), QString::fromUtf8("Şahin Tekstil"));
    EXPECT_FALSE(ini.contains("Transfer", "# son aktarım"));
    EXPECT_EQ(ini.value("Transfer", "Yok", "x"), "x");
    EXPECT_EQ(ini.keys("Transfer"), QStringList({"LoadedDate", "Firma"}));
}

TEST(IniFileTest, WritingOneKeyKeepsEveryOtherByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    WriteAll(path, kCarriedOver);
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_TRUE(
        IniFile::write(path, "Transfer", "LoadedDate", QString::fromUtf8("13 Aralık 2026 Pazar")));
    QByteArray expected = kCarriedOver;
    expected.replace("01 Mart 2026 Pazar", "13 Aral\xFDk 2026 Pazar");
    EXPECT_EQ(ReadAll(path).toStdString(), expected.toStdString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniFileTest, NewKeysGoToTheirSectionOrANewOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    WriteAll(path, kCarriedOver);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ini.setValue("Database", "ServerStatus", "0");
    ini.setValue("Gatrova", "LaunchToken", "ABC");
    ini.setOwnerOnly(true);
    ASSERT_TRUE(ini.save());
    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.contains("Server=\"SUNUCU\";yedek\r\nServerStatus=0\r\n\r\n[Transfer]"));
    EXPECT_TRUE(text.endsWith("Firma=\xDE"
                              "ahin Tekstil\r\n\r\n[Gatrova]\r\nLaunchToken=ABC\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    IniFile empty(dir.filePath("Yeni.ini"));
    ASSERT_TRUE(empty.load());
    empty.setValue("Options", "Port", "4370");
    ASSERT_TRUE(empty.save());
    EXPECT_EQ(ReadAll(dir.filePath("Yeni.ini")), "[Options]\r\nPort=4370\r\n");
}

TEST(TransactionFileTest, AppendsUnderTheLockAndWaitsForIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Trans.txt");
    ASSERT_TRUE(AppendToTransactionFile(path, "001\n"));
    ASSERT_TRUE(AppendToTransactionFile(path, "002\n"));
    EXPECT_EQ(ReadAll(path), "001\n002\n");

    TransactionFileLock held;
    ASSERT_TRUE(held.acquire(path, 0, false));
    QString error;
    EXPECT_FALSE(AppendToTransactionFile(path, "003\n", &error, 100));
    EXPECT_FALSE(error.isEmpty());
    held.release();
    EXPECT_TRUE(AppendToTransactionFile(path, "003\n", &error, 100));
    EXPECT_EQ(ReadAll(path), "001\n002\n003\n");
}

} // namespace
