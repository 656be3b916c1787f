/*
 * Applies a percentage raise to the salaries of employed persons (those with no ICTARIH) chosen by
 * a RaiseSelection, and previews that raise. RaiseCondition turns the selection into SQL and
 * appends the parameters in the order of their placeholders; personsQuery puts this after the
 * employment test. ApplyRaise reads each group's working time once, then uses raisedSalary to
 * derive each person's salary, previous salary and hourly wage, and writes them by card.
 */
#include "payroll/Raise.h"

#include <QHash>

namespace payroll {

namespace {

using personnel::CodeList;

// The order in which list conditions and their parameters are added.
const CodeList kListOrder[] = {CodeList::Group,   CodeList::Department, CodeList::Status,
                               CodeList::Service, CodeList::Duty,       CodeList::Company};

// The card bounds compare the numeric PS column. An upper bound on its own adds PS>-1, so the
// range starts at 0.
QString cardCondition(const RaiseSelection& s, db::Params& params) {
    const std::optional<int> from = personnel::CardInputNumber(s.cardFrom);
    const std::optional<int> to = personnel::CardInputNumber(s.cardTo);
    if (from && to) {
        params << *from << *to;
        return "KIMLIK.PS>=? And KIMLIK.PS<=?";
    }
    if (from) {
        params << *from;
        return "KIMLIK.PS>=?";
    }
    if (to) {
        params << *to;
        return "KIMLIK.PS>-1 And KIMLIK.PS<=?";
    }
    return {};
}

// Joins two parts, leaving out the joiner when either part is empty.
QString join(const QString& left, const QString& joiner, const QString& right) {
    if (left.isEmpty())
        return right;
    return right.isEmpty() ? left : left + joiner + right;
}

// The condition's parameters are appended to params in the order of their placeholders.
QString personsQuery(const RaiseSelection& selection, const QString& columns, const QString& order,
                     db::Params& params) {
    QString sql = "select " + columns + " from KIMLIK where ICTARIH is null";
    const QString condition = RaiseCondition(selection, params);
    if (!condition.isEmpty())
        sql += " and " + condition;
    return sql + " order by " + order;
}

// Period working time (minutes) of every group; a group without one is missing from the map.
QHash<int, int> groupWorkingTimes(TDmod& dm) {
    QHash<int, int> times;
    const db::Rows rows = dm.select("select KOD, TSAAT from GRUP");
    for (int r = 0; r < rows.size(); ++r)
        if (!rows.value(r, 1).isNull())
            times.insert(rows.value(r, 0).toInt(), rows.value(r, 1).toInt());
    return times;
}

QVariant valueOrNull(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}

struct RaisedSalary {
    std::optional<double> salary;
    std::optional<double> previous;
    std::optional<double> hourly;
};

// Example: rate 10 on 1000 stores a previous salary of 1000 and a salary of 1100. With 13500
// minutes (225 hours), the hourly wage is 1100/225, stored as 4.8888888888888. Rate 0 keeps the
// salary and any positive previous salary.
RaisedSalary raisedSalary(double salary, const QVariant& previous, int rate,
                          std::optional<int> workingTime) {
    RaisedSalary r;
    if (!(salary > 0))
        return r;
    if (rate != 0) {
        r.previous = RaiseStoredValue(salary);
        r.salary = RaiseStoredValue(salary + salary * rate / 100);
    } else {
        r.salary = salary;
        if (previous.toDouble() > 0)
            r.previous = previous.toDouble();
    }
    // With no group time, or a time of 0, the hourly wage stays empty, and ApplyRaise notes this.
    if (workingTime && *workingTime != 0)
        r.hourly = RaiseStoredValue(*r.salary / (*workingTime / 60.0));
    return r;
}

} // namespace

// Builds the condition with a throwaway parameter list only to see whether it has any text.
bool RaiseSelection::isEmpty() const {
    db::Params ignored;
    return RaiseCondition(*this, ignored).isEmpty();
}

// Codes are joined by " and "; the codes, card and hire-date parts are joined by " And ".
QString RaiseCondition(const RaiseSelection& s, db::Params& params) {
    QString codes;
    for (CodeList list : kListOrder)
        if (const std::optional<int>& code = s.codes[int(list)]) {
            codes = join(codes, " and ", "KIMLIK." + personnel::PersonCodeColumn(list) + "=?");
            params << *code;
        }
    QString condition = join(codes, " And ", cardCondition(s, params));
    if (s.hiredBy) {
        condition = join(condition, " And ", "KIMLIK.IGTARIH<=?");
        params << *s.hiredBy;
    }
    return condition;
}

// Blanks count as zeros: "  5" reads as "005", which is 5.
int RaiseRate(const QString& rateInput) {
    QString digits = rateInput;
    digits.replace(' ', '0');
    return digits.toInt();
}

// The text has 15 significant digits and is then cut to 15 characters, so the decimal point costs
// one digit: 4.88888888888889 becomes 4.8888888888888.
double RaiseStoredValue(double value) {
    QString text = QString::number(value, 'g', 15);
    // An exponent would be lost by the cut; such a value is kept whole.
    if (!text.contains('e'))
        text.truncate(15);
    return text.toDouble();
}

RaiseResult ApplyRaise(TDmod& dm, const RaiseSelection& selection, int rate,
                       const RaiseProgress& progress) {
    db::Params params;
    const QString sql = personsQuery(selection, "PKNO, MAAS, EMAAS, GRUP", "PS", params);
    const db::Rows persons = dm.select(sql, params);
    const QHash<int, int> workingTimes = groupWorkingTimes(dm);
    RaiseResult result;
    if (progress)
        progress(0, persons.size());
    for (int r = 0; r < persons.size(); ++r) {
        const QString card = persons.value(r, "PKNO").toString();
        const QVariant group = persons.value(r, "GRUP");
        std::optional<int> workingTime;
        if (!group.isNull() && workingTimes.contains(group.toInt()))
            workingTime = workingTimes.value(group.toInt());
        const RaisedSalary raised = raisedSalary(persons.value(r, "MAAS").toDouble(),
                                                 persons.value(r, "EMAAS"), rate, workingTime);
        if (raised.salary && !raised.hourly)
            result.notes << QStringLiteral("Kart No %1: grubu yok veya grubun dönem çalışma "
                                           "süresi 0, saat ücreti boş bırakıldı.")
                                .arg(card);
        // Each person is written by a separate statement; empty values are written as NULL.
        dm.exec("update KIMLIK set MAAS=?, EMAAS=?, NSUCRET=? where PKNO=?",
                {valueOrNull(raised.salary), valueOrNull(raised.previous),
                 valueOrNull(raised.hourly), card});
        ++result.persons;
        if (progress)
            progress(r + 1, persons.size());
    }
    return result;
}

// The amounts are not rounded: rate 10 on a MAAS of 1000 adds YENIMAAS 1100 and FARK 100.
db::Rows RaisePreviewRows(TDmod& dm, const RaiseSelection& selection, int rate) {
    db::Params params;
    const QString sql =
        personsQuery(selection, "PKNO, AD, SOYAD, IGTARIH, MAAS", "AD, SOYAD", params);
    db::Rows rows = dm.select(sql, params);
    const int salaryColumn = rows.column("MAAS");
    rows.columns << "YENIMAAS"
                 << "FARK";
    for (QVariantList& row : rows.data) {
        const QVariant salary = row.at(salaryColumn);
        if (salary.isNull()) {
            // A null salary still gets two cells, so every row matches the two added columns.
            row << QVariant() << QVariant();
            continue;
        }
        const double raised = salary.toDouble() + salary.toDouble() * rate / 100;
        row << raised << raised - salary.toDouble();
    }
    return rows;
}

} // namespace payroll
