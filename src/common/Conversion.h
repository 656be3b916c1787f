#pragma once

#include <QDate>
#include <QString>

// Conversions between minutes, clock and duration texts, dates and work areas, and the two
// roundings of the rounding settings. Text forms are described in src/common/README.md.

// A time of day "HH:MM" or "H:MM" (00:00 to 23:59, blanks around it ignored) as minutes after
// midnight; -1 for any other text.
int ClockTextToMinutes(const QString& text);

// A duration "H:MM", "HH:MM" or "HHH:MM" (hours of up to six digits, minutes 00 to 59) as
// minutes; -1 for any other text. The inverse of MinutesToHourText for values of 0 or more.
int HourTextToMinutes(const QString& text);

// Minutes as a time of day "HH:MM". Values outside one day are taken modulo 1440, so 1770 (a
// day-scale time past midnight) reads "05:30" and -30 reads "23:30".
QString MinutesToClockText(int minutes);

// Minutes as a duration "HH:MM" with at least two hour digits ("00:00", "08:05", "130:00");
// a negative value gets a leading "-" ("-01:30").
QString MinutesToHourText(int minutes);

// Number of days from start to end, both days counted (01.01 to 31.01 gives 31). An end before
// the start, or an invalid date, gives 0.
int DaysBetween(const QDate& start, const QDate& end);
// The same for two dates written dd.mm.yyyy.
int DaysBetween(const QString& start, const QString& end);

// Number of lines of a file; a last line without a line end counts. A missing or unreadable file
// gives 0.
qint64 FileLineCount(const QString& fileName);

// Work areas of a payroll field: "Normal Çalışma" is 1 (paid at the salary rate),
// "Fazla Mesai" is 2. An unknown name gives 0, an unknown code an empty name.
int WorkAreaCode(const QString& name);
QString WorkAreaName(int code);

// Rounding to a multiple of step: "-" rounds down (toward minus infinity), any other direction
// rounds up (toward plus infinity), as the rounding settings window shows every stored
// direction other than "-" as "+". A step of 0 or less leaves the value unchanged.
int RoundMinutes(const QString& direction, int minutes, int step);
double RoundAmount(const QString& direction, double amount, double step);
