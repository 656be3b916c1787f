#include "gatrova/engine/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace gatrova {

namespace {

int digitsValue(const QString& digits, const QString& whole) {
    const bool allDigits =
        !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    if (!allDigits)
        throw ConversionError(QStringLiteral("'%1' geçerli bir saat değil.").arg(whole));
    return digits.toInt();
}

} // namespace

int ClockToMinutes(const QString& text) {
    if (text == kNoTime)
        return -1;
    const bool longHours = text.size() == 6;
    QString hours = longHours ? text.mid(0, 3) : text.mid(0, 2);
    QString minutes = longHours ? text.mid(4, 2) : text.mid(3, 2);
    // An hour typed with one digit leaves a blank behind it ("9_" is nine); a blank in the
    // minutes is a zero ("3_" is thirty).
    hours.remove('_');
    if (hours.isEmpty())
        hours = "0";
    minutes.replace('_', '0');
    return digitsValue(hours, text) * 60 + digitsValue(minutes, text);
}

QString MinutesToClock(int minutes) {
    if (minutes == -1)
        return kNoTime;
    const QString sign = minutes < 0 ? "-" : "";
    const int m = std::abs(minutes);
    return sign + QString::number(m / 60).rightJustified(2, '0') + ":" +
           QString::number(m % 60).rightJustified(2, '0');
}

int CompareDays(const QDate& a, const QDate& b) {
    if (a < b)
        return -1;
    return a == b ? 0 : 1;
}

int MinutesBetween(const QString& startClock, const QString& endClock, const QDate& startDay,
                   const QDate& endDay) {
    const int plain = ClockToMinutes(endClock) - ClockToMinutes(startClock);
    return CompareDays(startDay, endDay) == 0 ? plain : plain + 1440;
}

} // namespace gatrova
