#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// Value formatting of report items. Numbers print with "." between thousands and "," before
// the decimals whatever the machine's locale, as Turkish paper expects.
//
// Number masks have up to three sections "positive;negative;zero". "0" is a digit that is
// always printed, "#" a digit printed only when significant, "," anywhere in the integer part
// turns on thousands separators, "." starts the decimals; any other character (or text in
// quotes) is printed as it stands. An empty negative section prints the positive one with a
// leading "-", an empty zero section the positive one. So "#,##0.00;; " prints 1234.5 as
// "1.234,50", -3 as "-3,00" and 0 as a blank, and "#,# " prints 201.2 as "201 ".
//
// Date masks use d, dd, m, mm, yy, yyyy, h, hh, n, nn (minutes), s, ss: "dd.mm.yyyy".

namespace reports {

// The text of a value without a mask: dates dd.mm.yyyy, times hh:nn, numbers with a
// decimal comma and no trailing zeros, null as empty.
QString DefaultText(const QVariant& value);

QString FormatNumber(double value, const QString& mask);
QString FormatDate(const QVariant& value, const QString& mask);

// A mask with "#" or "0" formats numbers (a text that is no number prints unchanged), any
// other mask dates; null prints empty.
QString FormatValue(const QVariant& value, const QString& mask);

// The range the template reports print as the value ARALIK: "dd.mm.yyyy - dd.mm.yyyy".
QString RangeText(const QDate& start, const QDate& end);

// A value as a number: numbers as they are, texts read with "." or "," as decimal point;
// none when it is no number.
std::optional<double> NumberOf(const QVariant& value);

} // namespace reports
