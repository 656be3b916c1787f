#include "common/Conversion.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

struct TextCase {
    const char* text;
    int minutes;
};

TEST(ClockTextToMinutes, ReadsTimesOfDayAndRefusesEverythingElse) {
    const TextCase cases[] = {
        {"00:00", 0},     {"23:59", 1439}, {"08:30", 510}, {"8:30", 510},  {" 07:05 ", 425},
        {"24:00", -1},    {"23:60", -1},   {"7:5", -1},    {"", -1},       {"__:__", -1},
        {"12.30", -1},    {"12:3a", -1},   {"-01:00", -1}, {"123:00", -1}, {"1 2:30", -1},
        {"12:30:00", -1}, {"12:300", -1},  {"١٢:٣٠", -1},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ClockTextToMinutes(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

TEST(HourTextToMinutes, ReadsDurationsOfAnyLength) {
    const TextCase cases[] = {
        {"00:00", 0},    {"0:01", 1},       {"08:30", 510},
        {"24:00", 1440}, {"200:00", 12000}, {"999999:59", 59999999},
        {"29:30", 1770}, {"12:60", -1},     {"1234567:00", -1},
        {"-01:30", -1},  {"__:__", -1},     {"", -1},
        {"8:5", -1},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(HourTextToMinutes(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

TEST(MinutesToClockText, WritesTwoDigitsAndWrapsOutsideOneDay) {
    const TextCase cases[] = {
        {"00:00", 0},    {"00:01", 1},   {"08:05", 485},   {"23:59", 1439}, {"00:00", 1440},
        {"05:30", 1770}, {"23:30", -30}, {"00:00", -1440}, {"23:59", -1},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(MinutesToClockText(c.minutes), QString::fromUtf8(c.text)) << c.minutes;
}

TEST(MinutesToHourText, WritesDurationsWithAtLeastTwoHourDigitsAndASign) {
    const TextCase cases[] = {
        {"00:00", 0},
        {"00:01", 1},
        {"08:05", 485},
        {"24:00", 1440},
        {"130:00", 7800},
        {"-01:30", -90},
        {"-00:01", -1},
        {"35791394:07", INT_MAX},
        {"-35791394:08", INT_MIN},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(MinutesToHourText(c.minutes), QString::fromUtf8(c.text)) << c.minutes;
}

TEST(ConversionRoundTrips, TextsReadBackToTheSameMinutes) {
    for (int minutes = 0; minutes < 1440; ++minutes)
        ASSERT_EQ(ClockTextToMinutes(MinutesToClockText(minutes)), minutes);
    for (int minutes : {0, 59, 60, 1439, 1440, 1770, 12000, 600000})
        EXPECT_EQ(HourTextToMinutes(MinutesToHourText(minutes)), minutes);
    // A time on the day scale past midnight reads back as the clock time it stands for.
    EXPECT_EQ(ClockTextToMinutes(MinutesToClockText(1770)), 1770 - 1440);
}

TEST(DaysBetween, CountsBothEndsOfTheSpan) {
    struct Case {
        QDate start;
        QDate end;
        int days;
    };
    const Case cases[] = {
        {QDate(2024, 1, 1), QDate(2024, 1, 1), 1},
        {QDate(2024, 1, 1), QDate(2024, 1, 31), 31},
        {QDate(2024, 1, 15), QDate(2024, 2, 14), 31},
        {QDate(2024, 2, 1), QDate(2024, 2, 29), 29},
        {QDate(2023, 2, 1), QDate(2023, 2, 28), 28},
        {QDate(2023, 2, 28), QDate(2023, 3, 1), 2},
        {QDate(2024, 2, 28), QDate(2024, 3, 1), 3},
        {QDate(2023, 12, 31), QDate(2024, 1, 1), 2},
        {QDate(2024, 1, 1), QDate(2024, 12, 31), 366},
        {QDate(2024, 1, 2), QDate(2024, 1, 1), 0},
        {QDate(), QDate(2024, 1, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysBetween(c.start, c.end), c.days)
            << c.start.toString(Qt::ISODate).toStdString() << " "
            << c.end.toString(Qt::ISODate).toStdString();
}

TEST(DaysBetween, ReadsDatesWrittenDayMonthYear) {
    struct Case {
        const char* start;
        const char* end;
        int days;
    };
    const Case cases[] = {
        {"01.01.2024", "31.01.2024", 31},
        {"1.2.2024", "29.02.2024", 29},
        {"01.03.2024", "01.03.2024", 1},
        {"31.12.2024", "01.01.2024", 0},
        {"30.02.2024", "01.03.2024", 0},
        {"2024-01-01", "31.01.2024", 0},
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysBetween(QString::fromLatin1(c.start), QString::fromLatin1(c.end)), c.days)
            << c.start << " " << c.end;
}

TEST(FileLineCount, CountsTheLastLineWithOrWithoutALineEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QByteArray content;
        qint64 lines;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 1},
        {"a\n", 1},
        {"a\nb", 2},
        {"a\r\nb\r\n", 2},
        {"\n\n\n", 3},
        {QByteArray(70000, 'x') + "\n" + QByteArray(70000, 'y'), 2},
    };
    int index = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::number(index++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        EXPECT_EQ(FileLineCount(path), c.lines) << c.content.left(20).toStdString();
    }
    EXPECT_EQ(FileLineCount(dir.filePath("missing")), 0);
}

TEST(WorkArea, NamesAndCodesAreInverse) {
    EXPECT_EQ(WorkAreaCode(QStringLiteral("Normal Çalışma")), 1);
    EXPECT_EQ(WorkAreaCode(QStringLiteral("Fazla Mesai")), 2);
    for (int code : {1, 2})
        EXPECT_EQ(WorkAreaCode(WorkAreaName(code)), code);
    EXPECT_EQ(WorkAreaCode(QStringLiteral(" Fazla Mesai ")), 2);
    for (const char* unknown : {"", "Normal", "normal çalışma", "Bilgi (B)"})
        EXPECT_EQ(WorkAreaCode(QString::fromUtf8(unknown)), 0) << unknown;
    for (int code : {0, -1, 3})
        EXPECT_TRUE(WorkAreaName(code).isEmpty()) << code;
}

TEST(RoundMinutes, RoundsToAMultipleOfTheStepInTheGivenDirection) {
    struct Case {
        const char* direction;
        int minutes;
        int step;
        int rounded;
    };
    const Case cases[] = {
        {"+", 61, 15, 75},   {"-", 61, 15, 60},   {"+", 60, 15, 60},   {"-", 60, 15, 60},
        {"+", 0, 15, 0},     {"-", 14, 15, 0},    {"+", 1, 30, 30},    {"+", 61, 1, 61},
        {"+", -61, 15, -60}, {"-", -61, 15, -75}, {"-", -60, 15, -60}, {"", 61, 15, 75},
        {" - ", 61, 15, 60}, {"x", 61, 15, 75},   {"+", 61, 0, 61},    {"-", 61, -15, 61},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundMinutes(QString::fromLatin1(c.direction), c.minutes, c.step), c.rounded)
            << "'" << c.direction << "' " << c.minutes << " / " << c.step;
}

TEST(RoundAmount, RoundsWithoutFloatingPointSurprises) {
    struct Case {
        const char* direction;
        double amount;
        double step;
        double rounded;
    };
    const Case cases[] = {
        {"-", 10.30, 0.10, 10.30},
        {"+", 10.30, 0.10, 10.30},
        {"+", 0.1 + 0.2, 0.1, 0.3},
        {"-", 0.1 + 0.2, 0.1, 0.3},
        {"+", 10.31, 0.10, 10.40},
        {"-", 10.39, 0.10, 10.30},
        {"+", 1234.5678, 0.01, 1234.57},
        {"-", 1234.5678, 0.01, 1234.56},
        {"+", 1001.0, 5.0, 1005.0},
        {"-", 1004.99, 5.0, 1000.0},
        {"+", 7.25, 0.25, 7.25},
        {"-", 19.999999999999996, 0.05, 20.0},
        {"+", 2.675, 0.01, 2.68},
        {"-", 2.675, 0.01, 2.67},
        {"+", -10.31, 0.10, -10.30},
        {"-", -10.31, 0.10, -10.40},
        {"+", -0.05, 0.10, 0.0},
        {"", 10.31, 0.10, 10.40},
        {"+", 10.31, 0.0, 10.31},
        {"-", 10.31, -1.0, 10.31},
        {"+", 12345678.9, 0.01, 12345678.9},
    };
    for (const Case& c : cases) {
        const double rounded = RoundAmount(QString::fromLatin1(c.direction), c.amount, c.step);
        // Exact comparison: the result must be the double nearest to the decimal value.
        EXPECT_EQ(rounded, c.rounded)
            << "'" << c.direction << "' " << c.amount << " / " << c.step << " gave "
            << QString::number(rounded, 'g', 17).toStdString();
    }
    EXPECT_FALSE(std::signbit(RoundAmount(QStringLiteral("+"), -0.05, 0.10)));
}

} // namespace
