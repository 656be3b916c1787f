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
    QString t = text;
    t.replace('_', '0');
    const bool longHours = t.size() == 6;
    const QString hours = longHours ? t.mid(0, 3) : t.mid(0, 2);
    const QString minutes = longHours ? t.mid(4, 2) : t.mid(3, 2);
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
