#pragma once

#include "db/TDmod.h"

#include <QDate>
#include <QString>

#include <functional>

// The length-of-service list: every person's time from hiring to a chosen day, in a text file
// for the desktop's text viewer.
namespace payroll {

// days as years.months.days with a year of 365 and a month of 30 days, each part truncated
// toward zero: 366 gives "1.0.1", -400 gives "-1.-1.-5".
QString ServiceLengthText(int days);

// One line of the list: the card (at most 5 characters, a shorter one shifts the line left),
// six blanks, "name surname" in 35 places, the hire date, five blanks and the length of service
// up to the day. Without a hire date the date and the length stay empty.
QString ServiceLengthLine(const QString& card, const QString& name, const QString& surname,
                          const QDate& hired, const QDate& day);

using ServiceLengthProgress = std::function<void(int done, int total)>;

// Writes the list of every person, those who have left included, by card number: a heading,
// a rule of 76 "-" and one line per person; Windows-1254 text with CR LF line ends. The file
// is replaced only once it is complete. Throws std::runtime_error with a Turkish message when
// it cannot be written. Returns the number of persons.
int WriteServiceLengthFile(TDmod& dm, const QDate& day, const QString& fileName,
                           const ServiceLengthProgress& progress = {});

// Temp/Kıdem.txt of the program folder.
QString ServiceLengthFile();

} // namespace payroll
