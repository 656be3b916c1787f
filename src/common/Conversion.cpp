#include "common/Conversion.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerHour = 60;

const QString kNormalWork = QStringLiteral("Normal Çalışma");
const QString kOvertime = QStringLiteral("Fazla Mesai");

// Minutes of an hours:minutes text matching form (hours in group 1, minutes in group 2);
// -1 when the text has another form or the minutes exceed 59.
int HoursAndMinutesOf(const QString& text, const QRegularExpression& form) {
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return -1;
    const int minutes = match.captured(2).toInt();
    if (minutes >= kMinutesPerHour)
        return -1;
    return match.captured(1).toInt() * kMinutesPerHour + minutes;
}

QString TwoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool RoundsDown(const QString& direction) {
    return direction.trimmed() == QLatin1String("-");
}

// The largest multiple of step that is not above value (step > 0).
qint64 FloorMultiple(qint64 value, qint64 step) {
    qint64 quotient = value / step;
    if (value % step != 0 && value < 0)
        --quotient;
    return quotient * step;
}

// Number of steps in amount, with a difference that is only floating-point noise (10.30 / 0.10
// giving 103.00000000000001) treated as an exact multiple.
double StepsIn(double amount, double step, bool down) {
    const double steps = amount / step;
    const double nearest = std::round(steps);
    const double noise = std::max(1e-9, std::abs(steps) * 1e-12);
    if (std::abs(steps - nearest) <= noise)
        return nearest;
    return down ? std::floor(steps) : std::ceil(steps);
}

// steps × step computed through the step's decimal digits, so that 103 × 0.1 gives the double
// nearest to 10.3 rather than 10.300000000000001.
double MultipleOf(double steps, double step) {
    double scale = 1.0;
    for (int digits = 0; digits <= 9; ++digits, scale *= 10.0) {
        const double scaledStep = step * scale;
        const double wholeStep = std::round(scaledStep);
        if (std::abs(scaledStep - wholeStep) <= 1e-9 * scaledStep) {
            const double product = steps * wholeStep;
            if (std::abs(product) < 9007199254740992.0) // 2^53: the product is exact
                return product / scale;
            break;
        }
    }
    return steps * step;
}

} // namespace

int ClockTextToMinutes(const QString& text) {
    static const QRegularExpression clockForm(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const int minutes = HoursAndMinutesOf(text, clockForm);
    return minutes < kMinutesPerDay ? minutes : -1;
}

int HourTextToMinutes(const QString& text) {
    static const QRegularExpression durationForm(QStringLiteral("^([0-9]{1,6}):([0-9]{2})$"));
    return HoursAndMinutesOf(text, durationForm);
}

QString MinutesToClockText(int minutes) {
    const int inDay = (minutes % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
    return TwoDigits(inDay / kMinutesPerHour) + QLatin1Char(':') +
           TwoDigits(inDay % kMinutesPerHour);
}

QString MinutesToHourText(int minutes) {
    const qint64 size = std::llabs(static_cast<qint64>(minutes));
    const QString text =
        TwoDigits(size / kMinutesPerHour) + QLatin1Char(':') + TwoDigits(size % kMinutesPerHour);
    return minutes < 0 ? QLatin1Char('-') + text : text;
}

int DaysBetween(const QDate& start, const QDate& end) {
    if (!start.isValid() || !end.isValid() || end < start)
        return 0;
    return static_cast<int>(start.daysTo(end)) + 1;
}

int DaysBetween(const QString& start, const QString& end) {
    const QString format = QStringLiteral("d.M.yyyy");
    return DaysBetween(QDate::fromString(start.trimmed(), format),
                       QDate::fromString(end.trimmed(), format));
}

qint64 FileLineCount(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    char last = '\n';
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 16);
        if (block.isEmpty())
            break;
        lines += block.count('\n');
        last = block.back();
    }
    return last == '\n' ? lines : lines + 1;
}

int WorkAreaCode(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed == kNormalWork)
        return 1;
    if (trimmed == kOvertime)
        return 2;
    return 0;
}

QString WorkAreaName(int code) {
    switch (code) {
    case 1:
        return kNormalWork;
    case 2:
        return kOvertime;
    default:
        return {};
    }
}

int RoundMinutes(const QString& direction, int minutes, int step) {
    if (step <= 0)
        return minutes;
    const qint64 below = FloorMultiple(minutes, step);
    if (below == minutes || RoundsDown(direction))
        return static_cast<int>(below);
    return static_cast<int>(below + step);
}

double RoundAmount(const QString& direction, double amount, double step) {
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(amount))
        return amount;
    const double rounded = MultipleOf(StepsIn(amount, step, RoundsDown(direction)), step);
    return rounded == 0.0 ? 0.0 : rounded; // no "-0"
}
