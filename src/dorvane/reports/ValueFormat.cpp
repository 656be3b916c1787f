#include "reports/ValueFormat.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

const QChar kThousands('.');
const QChar kDecimal(',');

// The sections of a mask, split at ";" outside quotes.
QStringList sections(const QString& mask) {
    QStringList parts{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            parts << QString();
            continue;
        }
        parts.last() += c;
    }
    return parts;
}

struct NumberPattern {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    bool thousands = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool hasDigits = false;
};

NumberPattern parsePattern(const QString& section) {
    NumberPattern p;
    bool inDecimals = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (p.hasDigits ? p.suffix : p.prefix) += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (!p.suffix.isEmpty()) { // a literal between digits: keep it after the number
                p.suffix += c;
                continue;
            }
            p.hasDigits = true;
            if (inDecimals) {
                ++p.maxDecimals;
                if (c == '0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == '0') {
                ++p.minInteger;
            }
        } else if (c == ',' && p.suffix.isEmpty() && !inDecimals) {
            p.thousands = true;
        } else if (c == '.' && p.suffix.isEmpty() && !inDecimals) {
            inDecimals = true;
        } else {
            (p.hasDigits ? p.suffix : p.prefix) += c;
        }
    }
    return p;
}

QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousands;
        out += digits[i];
    }
    return out;
}

// Formats a value that is not negative with one section.
QString formatWith(const NumberPattern& p, double value) {
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    QString fixed = QString::number(value, 'f', p.maxDecimals);
    QString integer = fixed.section('.', 0, 0);
    QString decimals = fixed.section('.', 1);
    while (decimals.size() > p.minDecimals && decimals.endsWith('0'))
        decimals.chop(1);
    if (integer == "0" && p.minInteger == 0)
        integer.clear();
    while (integer.size() < p.minInteger)
        integer.prepend('0');
    if (p.thousands)
        integer = groupThousands(integer);
    QString out = p.prefix + integer;
    if (!decimals.isEmpty())
        out += kDecimal + decimals;
    return out + p.suffix;
}

double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Delphi-style tokens of a date mask to a Qt format.
QString qtDateFormat(const QString& mask) {
    QString out;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < mask.size() && mask[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < mask.size()) {
        const QChar c = mask[i].toLower();
        const int n =
            (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') ? run(c) : 0;
        if (c == 'd') {
            out += QString(qMin(n, 4), 'd');
        } else if (c == 'm') {
            out += QString(qMin(n, 4), 'M');
        } else if (c == 'y') {
            out += n >= 3 ? "yyyy" : "yy";
        } else if (c == 'h') {
            out += QString(qMin(n, 2), 'H');
        } else if (c == 'n') {
            out += QString(qMin(n, 2), 'm');
        } else if (c == 's') {
            out += QString(qMin(n, 2), 's');
        } else {
            out += mask[i].isLetter() ? "'" + QString(mask[i]) + "'" : QString(mask[i]);
            i += 1;
            continue;
        }
        i += n;
    }
    return out;
}

// Hours, minutes or seconds (h, n, s) in a date mask.
bool showsTime(const QString& mask) {
    return std::any_of(mask.begin(), mask.end(), [](QChar c) {
        c = c.toLower();
        return c == 'h' || c == 'n' || c == 's';
    });
}

} // namespace

std::optional<double> NumberOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return value.toDouble();
    case QMetaType::QString: {
        QString text = value.toString().trimmed();
        text.replace(',', '.');
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString FormatNumber(double value, const QString& mask) {
    const QStringList parts = sections(mask);
    const NumberPattern positive = parsePattern(parts[0]);
    if (roundTo(value, positive.maxDecimals) == 0.0) {
        if (parts.size() > 2 && !parts[2].isEmpty())
            return formatWith(parsePattern(parts[2]), 0);
        return formatWith(positive, 0);
    }
    if (value < 0) {
        if (parts.size() > 1 && !parts[1].isEmpty())
            return formatWith(parsePattern(parts[1]), -value);
        return "-" + formatWith(positive, -value);
    }
    return formatWith(positive, value);
}

QString FormatDate(const QVariant& value, const QString& mask) {
    const QString format = qtDateFormat(mask);
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A date prints as its midnight would; without a time in the mask no QDateTime (and no
        // look at the time zone) is needed.
        return showsTime(mask) ? QDateTime(value.toDate(), QTime(0, 0)).toString(format)
                               : value.toDate().toString(format);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format);
    case QMetaType::QTime:
        return QDateTime(QDate(2000, 1, 1), value.toTime()).toString(format);
    default:
        return value.toString();
    }
}

QString DefaultText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString("dd.MM.yyyy");
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString("dd.MM.yyyy")
                                        : dt.toString("dd.MM.yyyy HH:mm");
    }
    case QMetaType::QTime:
        return value.toTime().toString("HH:mm");
    case QMetaType::Double:
    case QMetaType::Float: {
        QString text = QString::number(value.toDouble(), 'f', 6);
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
        return text.replace('.', kDecimal);
    }
    case QMetaType::Bool:
        return value.toBool() ? "-1" : "0";
    default:
        return value.toString();
    }
}

QString FormatValue(const QVariant& value, const QString& mask) {
    if (value.isNull())
        return {};
    if (mask.isEmpty())
        return DefaultText(value);
    if (mask.contains('#') || mask.contains('0')) {
        if (const std::optional<double> number = NumberOf(value))
            return FormatNumber(*number, mask);
        return DefaultText(value);
    }
    return FormatDate(value, mask);
}

QString RangeText(const QDate& start, const QDate& end) {
    return start.toString("dd.MM.yyyy") + " - " + end.toString("dd.MM.yyyy");
}

} // namespace reports
