#include "common/PrivateFiles.h"
#include "common/FilePreparation.h"
#include "common/ImportRunLock.h"
#include "common/SharedFiles.h"
#include "common/TransactionFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void makeFile(const QString& path, mode_t mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("001\n");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The umask of a usual session (022) would leave new files readable by everybody.
struct Umask {
    mode_t old = ::umask(022);
    ~Umask() { ::umask(old); }
};

TEST(PrivateFilesTest, NewFilesAreTheOwnersAndExistingOnesLoseOthersPermissions) {
    const Umask umask;
    const struct {
        const char* name;
        bool groupFolder; // the folder's set-group-ID bit
        mode_t existing;  // 0: the file is made
        mode_t expected;
    } cases[] = {
        {"new file", false, 0, 0600},
        {"new file of a group's folder", true, 0, 0660},
        {"readable by everybody", false, 0644, 0640},
        {"writable by everybody", false, 0666, 0660},
        {"the owner's already", false, 0600, 0600},
        {"group's file of a group's folder", true, 0664, 0660},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const mode_t folderMode = c.groupFolder ? 02770 : 0755;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), folderMode), 0);
        const QString path = dir.filePath("kayit.txt");
        if (c.existing)
            makeFile(path, c.existing);
        for (const QIODevice::OpenMode mode :
             {QIODevice::OpenMode(QIODevice::WriteOnly | QIODevice::Append),
              QIODevice::OpenMode(QIODevice::ReadWrite)}) {
            QFile f(path);
            ASSERT_TRUE(OpenPrivateFile(f, mode)) << c.name;
            EXPECT_GT(f.write("002\n"), 0) << c.name;
        }
        EXPECT_EQ(modeOf(path), c.expected) << c.name;
        if (c.existing) {
            EXPECT_GT(QFile(path).size(), 4) << c.name << ": appended, not emptied";
        }
    }
}

// The collectors' transaction files and their backups, and the import's copy of them.
TEST(PrivateFilesTest, TransactionFilesAndTheirCopiesAreMadePrivate) {
    const Umask umask;
    QTemporaryDir dir;
    const QString transactions = dir.filePath("veri.txt");
    ASSERT_TRUE(AppendToTransactionFile(transactions, "00001 01.03.2024 08:00\n"));
    EXPECT_EQ(modeOf(transactions), 0600u);
    const QString backup = dir.filePath("Backup/2024-03-01.txt");
    QDir().mkpath(dir.filePath("Backup"));
    ASSERT_TRUE(AppendToTransactionFile(backup, {}));
    EXPECT_EQ(modeOf(backup), 0600u);
    const QString copy = dir.filePath("Kopya/veri.txt");
    ASSERT_TRUE(pCopyFile(transactions, copy).ok);
    EXPECT_EQ(modeOf(copy), 0600u);
}

TEST(ImportRunLockTest, OneHolderAtATime) {
    QTemporaryDir dir;
    const QString lockFile = dir.filePath("Temp/Aktarim_x.kilit");
    ImportRunLock first, second;
    ASSERT_TRUE(first.take(lockFile));
    EXPECT_FALSE(second.take(lockFile));
    first.release();
    EXPECT_TRUE(second.take(lockFile));
    EXPECT_EQ(modeOf(lockFile), 0600u);
}

TEST(SharedFilesTest, TheFirstFolderThatHoldsTheFileWins) {
    QTemporaryDir dir;
    const QString own = dir.filePath("Gatrova100"), installation = dir.path();
    QDir().mkpath(own + "/Report");
    QDir().mkpath(installation + "/Yardim");
    QDir().mkpath(installation + "/Report");
    makeFile(own + "/Report/KHesap.frf", 0644);
    makeFile(installation + "/Report/HesapSonuc.frf", 0644);
    makeFile(installation + "/Yardim/index.html", 0644);
    const QStringList folders = {own, installation};
    const struct {
        const char* relative;
        QString expected;
    } cases[] = {
        {"Report/KHesap.frf", own + "/Report/KHesap.frf"},
        {"Report/HesapSonuc.frf", installation + "/Report/HesapSonuc.frf"},
        {"Yardim/index.html", installation + "/Yardim/index.html"},
        {"Report/Yok.frf", own + "/Report/Yok.frf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSharedFile(folders, c.relative), c.expected) << c.relative;
    const QStringList searched = SharedFileFolders(folders);
    ASSERT_GE(searched.size(), 3);
    EXPECT_EQ(searched.mid(0, 3),
              QStringList({own, installation, QCoreApplication::applicationDirPath()}));
}

} // namespace
