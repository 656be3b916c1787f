/*
 * Produces the length-of-service list as a Windows-1254 text file. WriteServiceLengthFile reads
 * every person in PS order and writes a heading and a rule, then one line per person from
 * ServiceLengthLine, which uses ServiceLengthText for the years.months.days part. Output goes
 * through a QSaveFile, so a failed run leaves any earlier file in place.
 */
#include "payroll/ServiceLength.h"

#include "common/Win1254.h"
#include "core/AppPaths.h"

#include <QSaveFile>

#include <stdexcept>

namespace payroll {

namespace {

const char* const kHeading =
    "Kart No   Ad Soyad                           İşe Gir. Tar.  Çalışma Süresi";

// A negative write result means the write failed; it becomes an exception naming the file.
void writeOrThrow(QSaveFile& file, const QString& line) {
    if (file.write(ToWin1254(line + "\r\n")) < 0)
        throw std::runtime_error(QStringLiteral("%1 dosyasına yazılamadı: %2")
                                     .arg(file.fileName(), file.errorString())
                                     .toStdString());
}

} // namespace

QString ServiceLengthText(int days) {
    // Example: for 800 days, 2 years use 730, and the 70 left give 2 months and 10 days, so the
    // result is "2.2.10".
    const int years = days / 365;
    const int months = (days % 365) / 30;
    const int rest = (days % 365) % 30;
    return QStringLiteral("%1.%2.%3").arg(years).arg(months).arg(rest);
}

QString ServiceLengthLine(const QString& card, const QString& name, const QString& surname,
                          const QDate& hired, const QDate& day) {
    // The name is cut or padded to exactly 35 characters so that the dates line up under the
    // heading.
    const QString person = (name + " " + surname).left(35).leftJustified(35);
    const QString date = hired.isValid() ? hired.toString("dd.MM.yyyy").left(15) : QString();
    const QString length = hired.isValid() ? ServiceLengthText(int(hired.daysTo(day))) : "";
    return card.left(5) + QString(6, ' ') + person + date + QString(5, ' ') + length;
}

int WriteServiceLengthFile(TDmod& dm, const QDate& day, const QString& fileName,
                           const ServiceLengthProgress& progress) {
    // The indices below follow this select: 0 card, 1 name, 2 surname, 3 hire date.
    const db::Rows persons = dm.select("select PKNO, AD, SOYAD, IGTARIH from KIMLIK order by PS");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("%1 dosyası oluşturulamadı: %2")
                                     .arg(fileName, file.errorString())
                                     .toStdString());
    writeOrThrow(file, kHeading);
    writeOrThrow(file, QString(76, '-'));
    if (progress)
        progress(0, persons.size());
    for (int r = 0; r < persons.size(); ++r) {
        writeOrThrow(file, ServiceLengthLine(
                               persons.value(r, 0).toString(), persons.value(r, 1).toString(),
                               persons.value(r, 2).toString(), persons.value(r, 3).toDate(), day));
        if (progress)
            progress(r + 1, persons.size());
    }
    // commit moves the finished temporary file over the target; a QSaveFile destroyed before this
    // point discards its temporary file.
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("%1 dosyasına yazılamadı: %2")
                                     .arg(fileName, file.errorString())
                                     .toStdString());
    return persons.size();
}

QString ServiceLengthFile() {
    return ProgramPath("Temp/Kıdem.txt");
}

} // namespace payroll
