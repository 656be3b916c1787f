#include "timesheet/Selection.h"

#include <QSet>

namespace timesheet {

const char* const kTimesheetCheckTitle = "Tarih Hatası";

SelectionCheck CheckSelection(const Selection& s) {
    if (s.start > s.end)
        return SelectionCheck::DatesReversed;
    const QString from = s.cardFrom.trimmed();
    const QString to = s.cardTo.trimmed();
    if (!from.isEmpty() && !to.isEmpty() && from > to)
        return SelectionCheck::CardsReversed;
    return SelectionCheck::Passed;
}

QString SelectionCheckMessage(SelectionCheck check) {
    switch (check) {
    case SelectionCheck::DatesReversed:
        return QStringLiteral("Bitiş tarihi başlangıç tarihinden büyük olamaz. Lütfen tarih "
                              "bilgilerini düzeltiniz..!");
    case SelectionCheck::CardsReversed:
        return QStringLiteral("Kart no başlangıç Kart no bitişten büyük olamaz. Lütfen Kart no "
                              "bilgilerini düzeltiniz..!");
    case SelectionCheck::Passed:
        break;
    }
    return {};
}

personnel::Condition SelectionCondition(const Selection& s) {
    personnel::Condition c;
    const QString from = s.cardFrom.trimmed();
    const QString to = s.cardTo.trimmed();
    if (!from.isEmpty())
        c.add(" and ", "pkno >= ?", {from});
    if (!to.isEmpty())
        c.add(" and ", "pkno <= ?", {to});
    static const char* const columns[] = {"grup", "bolum", "durum", "servis", "gorev", "sirket"};
    for (int i = 0; i < 6; ++i)
        if (s.codes[i])
            c.add(" and ", QString(columns[i]) + " = ?", {*s.codes[i]});
    return c;
}

QString DayText(const QDate& date) {
    return date.toString("dd.MM.yyyy");
}

std::pair<QDate, QDate> EmploymentDays(const Selection& s, const QDate& hired, const QDate& left) {
    return {hired.isValid() ? std::max(s.start, hired) : s.start,
            left.isValid() ? std::min(s.end, left) : s.end};
}

int EmployeesTogetherEnd(const db::Rows& people, int from) {
    QSet<QString> numbers;
    int end = from;
    for (; end < people.size() && end - from < kEmployeesAtOnce; ++end) {
        const QString number = db::ComparedText(people.data[size_t(end)][0].toString());
        if (numbers.contains(number))
            break;
        numbers.insert(number);
    }
    return end;
}

} // namespace timesheet
