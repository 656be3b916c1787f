/*
 * Builds the personnel browser's SQL and runs it through TDmod. The person list joins the list
 * filter's condition with at most one search condition and adds an ordering. The other functions
 * each read the counts, the pay periods or one page of the selected person. Values always go in as
 * bound parameters; only column names and fixed clauses are put into the text.
 */
#include "personnel/PersonBrowser.h"

#include "rules/CodeLists.h"

namespace personnel {

QString PersonListQuery(const PersonListRequest& request, db::Params& params) {
    // Works on a copy, so the request's filter is not changed; the search is added with " And "
    // and its parameter comes after the filter's.
    Condition where = request.filter;
    if (!request.search.isEmpty()) {
        switch (request.searchField) {
        // Name and surname are searched by prefix: typing "Ay" matches every AD starting with Ay.
        case SearchField::Name:
            where.add(" And ", " AD Like ?", {request.search + "%"});
            break;
        case SearchField::Surname:
            where.add(" And ", " SOYAD Like ?", {request.search + "%"});
            break;
        // The card search is an exact text match on PKNO, so "12" does not find "00012".
        case SearchField::Card:
            where.add(" And ", " PKNO=?", {request.search});
            break;
        }
    }
    QString sql = "select PS, PKNO, AD, SOYAD, IGTARIH, ICTARIH from KIMLIK";
    if (!where.empty())
        sql += " Where " + where.text;
    switch (request.order) {
    case ListOrder::Card:
        sql += " Order By PKNO";
        break;
    case ListOrder::Name:
        // PKNO breaks ties between equal names, so the order of people with the same name is
        // fixed.
        sql += " Order By AD COLLATE PXW_TURK, PKNO";
        break;
    case ListOrder::Surname:
        sql += " Order By SOYAD COLLATE PXW_TURK, PKNO";
        break;
    case ListOrder::HireDate:
        sql += " Order By IGTARIH, PKNO";
        break;
    }
    params = where.params;
    return sql;
}

db::Rows ListPersons(TDmod& dm, const PersonListRequest& request) {
    db::Params params;
    const QString sql = PersonListQuery(request, params);
    return dm.select(sql, params);
}

PersonCounts CountPersons(TDmod& dm) {
    // count(column) skips nulls: count(PKNO) counts records with a card, count(ICTARIH) only those
    // with a leaving date. With 120 cards of which 20 have ICTARIH, the result is 100 active and
    // 20 left.
    const db::Rows rows = dm.select("select count(PKNO), count(ICTARIH) from KIMLIK");
    const int all = rows.value(0, 0).toInt();
    const int left = rows.value(0, 1).toInt();
    return {all - left, left};
}

QList<Period> PeriodsOfGroup(TDmod& dm, const QVariant& group) {
    QList<Period> periods;
    // A null group has no periods, and the query is not run.
    if (group.isNull())
        return periods;
    const db::Rows rows = dm.select(
        "select KOD, AD, BASTAR, BITTAR from DONEM where GRUP = ? order by BASTAR", {group});
    for (int r = 0; r < rows.size(); ++r)
        periods.append({rows.value(r, 0).toInt(), rows.value(r, 1).toString(),
                        rows.value(r, 2).toDate(), rows.value(r, 3).toDate()});
    return periods;
}

std::optional<Period> PeriodContaining(const QList<Period>& periods, const QDate& day) {
    // Both bounds are inclusive; if periods overlap, the first in list order wins, which is the
    // earliest start when the list comes from PeriodsOfGroup.
    for (const Period& p : periods)
        if (p.start <= day && day <= p.end)
            return p;
    return std::nullopt;
}

db::Rows EntryExitPairs(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    // A pair is taken when either its entry day or its exit day lies in range, so a shift entered
    // the day before start and left on start is included; start and end are bound twice for the
    // two tests.
    return dm.select("select * from GIRCIK where PKNO = ? and ((GTARIH >= ? and GTARIH <= ?) or "
                     "(CTARIH >= ? and CTARIH <= ?)) order by GTARIH, GDAKIKA, CTARIH, CDAKIKA",
                     {card, start, end, start, end});
}

db::Rows ExtraEarnings(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    return dm.select("select AVANS.KOD, AVANS.TARIH, AVANS.VTARIH, AVTUR.TUR, AVANS.MIKTAR, "
                     "AVANS.TURKOD from AVANS, AVTUR where AVANS.TURKOD = AVTUR.KOD and "
                     "AVANS.PKNO = ? and AVANS.TARIH >= ? and AVANS.TARIH <= ? "
                     "order by AVANS.TURKOD, AVANS.TARIH",
                     {card, start, end});
}

db::Rows TimesheetRows(TDmod& dm, const QString& card, const QDate& start, const QDate& end,
                       DayFilter filter) {
    // Payroll field columns are named by their integer code.
    QString columns = "TARIH";
    // One SAATn column per payroll field, in the order PayrollFields lists them; a field with code
    // 3 gives SAAT3.
    for (const rules::PayrollField& field : rules::PayrollFields(dm).list())
        columns += ", SAAT" + QString::number(field.code);
    columns += ", DEVAMSIZLIKS, GECS, EKSIKS, ERKENS, DEVCEZAS, GECCEZAS, EKCEZAS, ERCEZAS, SSKD";

    QString sql = "select " + columns +
                  " from PUANTAJ where PKNO = ? and TARIH >= ? and "
                  "TARIH <= ?";
    // All adds no condition; each other filter keeps only the days whose matching column is above
    // zero.
    switch (filter) {
    case DayFilter::All:
        break;
    case DayFilter::Absent:
        sql += " and DEVAMSIZLIKD > 0";
        break;
    case DayFilter::Late:
        sql += " and GECD > 0";
        break;
    case DayFilter::EarlyLeave:
        sql += " and ERKEND > 0";
        break;
    case DayFilter::Present:
        sql += " and SSKD > 0";
        break;
    }
    return dm.select(sql + " order by TARIH", {card, start, end});
}

db::Rows WageRow(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    // Both period bounds must equal the stored ones; a range that lies inside a period finds
    // nothing.
    return dm.select("select * from UCRETLER where PKNO = ? and BASTAR = ? and BITTAR = ?",
                     {card, start, end});
}

} // namespace personnel
