#include "common/FilePreparation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Lines as the collectors write them: card, date yyyymmdd, time hhmmss, key.
//                                          1234567890123456789012
const TimeFieldPositions kCollectorLayout = {{7, 4}, {11, 2}, {13, 2}, {16, 2}, {18, 2}, {20, 2}};

class FilePreparationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Write(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // As std::string, so that a failure prints the text rather than its bytes one by one.
    static std::string Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    QTemporaryDir dir;
};

TEST_F(FilePreparationTest, SortsLinesByTimeKeepingEqualTimesInFileOrder) {
    const QString path = Write("veri.txt", "00003 20240105 170000 2\n"
                                           "00001 20240105 080000 1\n"
                                           "00009 20240104 235959 2\n"
                                           "00002 20240105 080000 1\n"
                                           "00001 20240105 080000 2\n"
                                           "00004 20240105 075959 1\n");
    ASSERT_TRUE(pOrders(path, kCollectorLayout).ok);
    EXPECT_EQ(Read(path), "00009 20240104 235959 2\n"
                          "00004 20240105 075959 1\n"
                          "00001 20240105 080000 1\n"
                          "00002 20240105 080000 1\n"
                          "00001 20240105 080000 2\n"
                          "00003 20240105 170000 2\n");
}

TEST_F(FilePreparationTest, KeepsFileOrderAmongManyLinesOfEqualTime) {
    auto line = [](int card, int hour) {
        return QStringLiteral("%1 20240105 %20000 1\n")
            .arg(card, 5, 10, QLatin1Char('0'))
            .arg(hour, 2, 10, QLatin1Char('0'))
            .toLatin1();
    };
    const int kLines = 200;
    const int kHours = 3;
    QByteArray input;
    for (int card = 0; card < kLines; ++card)
        input += line(card, (card * 7) % kHours);
    QByteArray expected;
    for (int hour = 0; hour < kHours; ++hour)
        for (int card = 0; card < kLines; ++card)
            if ((card * 7) % kHours == hour)
                expected += line(card, hour);

    const QString path = Write("veri.txt", input);
    ASSERT_TRUE(pOrders(path, kCollectorLayout).ok);
    EXPECT_EQ(Read(path), expected.toStdString());
}

TEST_F(FilePreparationTest, KeepsTheBytesAndLineEndOfEveryLine) {
    // Windows-1254 bytes (İ, ş) must come through untouched; a last line without a line end
    // gets the file's line end when it moves up.
    const QString path = Write("veri.txt", "00002 20240105 090000 \xDD\xFE\r\n"
                                           "00001 20240105 080000 1\n"
                                           "00003 20240105 070000 \xDD");
    ASSERT_TRUE(pOrders(path, kCollectorLayout).ok);
    EXPECT_EQ(Read(path), "00003 20240105 070000 \xDD\r\n"
                          "00001 20240105 080000 1\n"
                          "00002 20240105 090000 \xDD\xFE\r\n");
}

TEST_F(FilePreparationTest, ReadsTheTimeFromTheConfiguredPositions) {
    struct Case {
        const char* name;
        TimeFieldPositions positions;
        QByteArray input;
        QByteArray sorted;
    };
    const Case cases[] = {
        // dd.mm.yy hh:mm at the start of the line, no seconds field.
        {"day-first",
         {{7, 2}, {4, 2}, {1, 2}, {10, 2}, {13, 2}, {1, 0}},
         "05.01.24 08:30 A\n04.02.24 07:00 B\n05.01.24 08:29 C\n31.12.23 23:00 D\n",
         "31.12.23 23:00 D\n05.01.24 08:29 C\n05.01.24 08:30 A\n04.02.24 07:00 B\n"},
        // Lengths of 0 count as 0: only the hour decides, the rest keeps file order.
        {"hour only",
         {{1, 0}, {1, 0}, {1, 0}, {16, 2}, {1, 0}, {1, 0}},
         "00001 20240106 085900 1\n00002 20240105 080100 1\n00003 20240104 075900 1\n",
         "00003 20240104 075900 1\n00001 20240106 085900 1\n00002 20240105 080100 1\n"},
        // Numbers padded with blanks inside their field still read.
        {"blank-padded",
         {{1, 4}, {6, 2}, {9, 2}, {12, 2}, {15, 2}, {1, 0}},
         "2024  1  5 10  0 X\n2024  1  5  9 59 Y\n",
         "2024  1  5  9 59 Y\n2024  1  5 10  0 X\n"},
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.name), c.input);
        ASSERT_TRUE(pOrders(path, c.positions).ok) << c.name;
        EXPECT_EQ(Read(path), c.sorted.toStdString()) << c.name;
    }
}

TEST_F(FilePreparationTest, PutsLinesWithoutATimeLastAndDropsBlankLines) {
    const QString path = Write("veri.txt", "00002 20240105 090000 1\r\n"
                                           "   \r\n"
                                           "kisa satir\r\n"
                                           "00001 2024AB05 080000 1\r\n"
                                           "\r\n"
                                           "00003 20240105 070000 1\r\n"
                                           "00004 20240105 0600");
    ASSERT_TRUE(pOrders(path, kCollectorLayout).ok);
    EXPECT_EQ(Read(path), "00003 20240105 070000 1\r\n"
                          "00002 20240105 090000 1\r\n"
                          "kisa satir\r\n"
                          "00001 2024AB05 080000 1\r\n"
                          "00004 20240105 0600\r\n");
}

TEST_F(FilePreparationTest, ReplacesTheFileInOneStep) {
    const QByteArray original = "00002 20240105 090000 1\n00001 20240105 080000 1\n";
    const QString path = Write("veri.txt", original);
    QFile openedBefore(path);
    ASSERT_TRUE(openedBefore.open(QIODevice::ReadOnly));

    ASSERT_TRUE(pOrders(path, kCollectorLayout).ok);

    // A reader that had the file open still sees the old file whole: the sorted lines went to a
    // new file that took the name, the old one was never cut short.
    EXPECT_EQ(openedBefore.readAll(), original);
    EXPECT_EQ(Read(path), "00001 20240105 080000 1\n00002 20240105 090000 1\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("veri.txt")});
}

TEST_F(FilePreparationTest, RefusesWhatItCannotSortAndLeavesTheFileAlone) {
    const QByteArray original = "00002 20240105 090000 1\n00001 20240105 080000 1\n";
    const QString path = Write("veri.txt", original);
    TimeFieldPositions beforeTheLine = kCollectorLayout;
    beforeTheLine.hour = {0, 2};
    TimeFieldPositions negativeLength = kCollectorLayout;
    negativeLength.day.length = -1;

    for (const TimeFieldPositions& positions : {beforeTheLine, negativeLength}) {
        const PrepResult result = pOrders(path, positions);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(Read(path), original.toStdString());
    }
    const PrepResult missing = pOrders(dir.filePath("yok.txt"), kCollectorLayout);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("bulunamadı")));
}

TEST_F(FilePreparationTest, CopyFileCollectsTheLinesOfEveryImport) {
    const QString copy = dir.filePath("Temp/CopyRecords.cpy");
    const QString first = Write("first.txt", "00001 20240105 080000 1\r\n");
    const QString second = Write("second.txt", "00001 20240105 170000 2\r\n"
                                               "00002 20240105 170500 2");
    const QString third = Write("third.txt", "00003 20240106 080000 1\r\n");

    for (const QString& file : {first, second, third})
        ASSERT_TRUE(pCopyFile(file, copy).ok) << file.toStdString();

    EXPECT_EQ(Read(copy), "00001 20240105 080000 1\r\n"
                          "00001 20240105 170000 2\r\n"
                          "00002 20240105 170500 2\r\n"
                          "00003 20240106 080000 1\r\n");
    EXPECT_EQ(Read(second), "00001 20240105 170000 2\r\n00002 20240105 170500 2");
}

TEST_F(FilePreparationTest, CopyFileIsUntouchedByAnEmptyOrMissingTransactionFile) {
    const QString copy = Write("copy.cpy", "eski satir\n");
    EXPECT_TRUE(pCopyFile(Write("empty.txt", ""), copy).ok);
    const PrepResult missing = pCopyFile(dir.filePath("yok.txt"), copy);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.isEmpty());
    EXPECT_EQ(Read(copy), "eski satir\n");
}

TEST_F(FilePreparationTest, AccessTransferIsRefusedWithAMessageAndWritesNothing) {
    const QString transfer = dir.filePath("transfer.txt");
    const PrepResult result =
        pMSAccessTransfer(dir.filePath("att2000.mdb"), transfer, dir.filePath("yedek"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message,
              QStringLiteral("Access veri tabanı aktarımı bu sistemde desteklenmiyor; terminal "
                             "veritabanından hiçbir kayıt alınmadı."));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(GetOS, ReportsThisSystemAsSupported) {
    EXPECT_NE(GetOS(), 0);
}

} // namespace
