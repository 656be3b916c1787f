#pragma once

#include <QDate>
#include <QString>

#include <stdexcept>

// Clock and duration texts of the break control tables. A clock edit with the mask
// "99:99" reads "__:__" when untouched; such a text stands for "no time" (-1).
namespace gatrova {

// A text that cannot be read as a time; the change it was meant for is not written.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

inline const QString kNoTime = QStringLiteral("__:__");

// "__:__" gives -1. Six characters are read as "HHH:MM", any other text as hours at positions
// 1-2 and minutes at 4-5. Blanks ("_") of the hours are dropped and those of the minutes count
// as "0", so "9_:3_" is 09:30. Other characters throw ConversionError.
int ClockToMinutes(const QString& text);

// -1 gives "__:__"; otherwise hours (at least two digits, more when needed) ":" minutes.
QString MinutesToClock(int minutes);

// -1, 0 or 1 as the day of a is before, equal to or after the day of b.
int CompareDays(const QDate& a, const QDate& b);

// End minus start in minutes, plus 1440 when the two days differ.
int MinutesBetween(const QString& startClock, const QString& endClock, const QDate& startDay,
                   const QDate& endDay);

} // namespace gatrova
