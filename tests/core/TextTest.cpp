#include "common/TextCipher.h"
#include "common/Win1254.h"
#include "core/ActivityLog.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(TextCipherTest, RoundTripsAndStaysWithinTheColumnSize) {
    const TextCipher c = TextCipher::generate();
    ASSERT_TRUE(c.isValid());
    for (const QString& plain : {QString(), QString("A"), QString("ab"), QString("ADMIN"),
                                 QString("ğüşİıöç"), QString("0123456789")}) {
        const QString enc = EncipherText(c, plain);
        EXPECT_EQ(DecipherText(c, enc), plain) << plain.toStdString();
        EXPECT_LE(enc.size(), 14);
        EXPECT_EQ(enc.size(),
                  (plain.size() / 3) * 4 + (plain.size() % 3 ? plain.size() % 3 + 1 : 0));
    }
    EXPECT_NE(EncipherText(c, "ADMIN"), "ADMIN");
    EXPECT_TRUE(DecipherText(c, "!!").isEmpty()); // not from the alphabet
}

TEST(TextCipherTest, DependsOnTheInstallationKey) {
    TextCipher a = TextCipher::generate();
    TextCipher b = a;
    b.key = quint16(a.key + 1);
    EXPECT_NE(EncipherText(a, "PAROLA"), EncipherText(b, "PAROLA"));
}

// The running key is advanced modulo 2^16, also when the numbers are at their largest.
TEST(TextCipherTest, RunningKeyWrapsAtSixteenBits) {
    TextCipher c;
    c.key = c.multiplier = c.addend = 0xFFFF;
    c.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
    ASSERT_TRUE(c.isValid());
    EXPECT_EQ(EncipherText(c, "ADMIN"), "vrtNtrE");
    EXPECT_EQ(DecipherText(c, "vrtNtrE"), "ADMIN");
}

TEST(Win1254Test, TurkishLettersMapToTheirCodePageBytes) {
    EXPECT_EQ(ToWin1254("ĞğİıŞş"), QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE"));
    EXPECT_EQ(FromWin1254("\xD0\xF0\xDD\xFD\xDE\xFE\xC7\xE7\x80"), QString("ĞğİıŞşÇç€"));
    bool lossless = true;
    EXPECT_EQ(ToWin1254("a漢b", &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
}

TEST(ActivityLogTest, RecordIsByteExact) {
    ActivityRecord r{"Ayşe", QDate(2026, 12, 13), QTime(18, 0, 0), 3, "Kart Değişti"};
    const QByteArray b = EncodeActivityRecord(r);
    ASSERT_EQ(b.size(), 192);
    EXPECT_EQ(quint8(b[0]), 4);
    EXPECT_EQ(b.mid(1, 4), QByteArray("Ay\xFE"
                                      "e"));
    double date = 0, time = 0;
    qint32 kind = 0;
    memcpy(&date, b.constData() + 16, 8);
    memcpy(&time, b.constData() + 24, 8);
    memcpy(&kind, b.constData() + 32, 4);
    EXPECT_EQ(date, 46369.0); // days from 30.12.1899
    EXPECT_DOUBLE_EQ(time, 0.75);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(quint8(b[36]), 12);
    EXPECT_EQ(FromWin1254(b.mid(37, 12)), "Kart Değişti");

    const ActivityRecord back = DecodeActivityRecord(b);
    EXPECT_EQ(back.user, r.user);
    EXPECT_EQ(back.date, r.date);
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.message, r.message);
}

TEST(ActivityLogTest, LongTextsAreCut) {
    ActivityRecord r{QString(20, 'U'), QDate(2026, 1, 1), QTime(0, 0), 1, QString(200, 'm')};
    const QByteArray b = EncodeActivityRecord(r);
    EXPECT_EQ(quint8(b[0]), 15);
    EXPECT_EQ(quint8(b[36]), 150);
    EXPECT_EQ(DecodeActivityRecord(b).message.size(), 150);
}

TEST(ActivityLogTest, UserNamesNeverLeaveTheTempFolder) {
    const QString path = ActivityLogPath("../../etc/x");
    EXPECT_FALSE(path.contains("../"));
    EXPECT_TRUE(path.endsWith("/Temp/.._.._etc_x.Anf") || path.endsWith("/Temp/_._.._etc_x.Anf"))
        << path.toStdString();
}
