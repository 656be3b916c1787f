#include "gatrova/engine/Persons.h"

namespace gatrova {

db::Rows PersonList(TDmod& dm, SearchField field, const QString& text, PersonOrder order) {
    static const char* const columns[] = {"pkno", "ad", "soyad"};
    static const char* const orders[] = {" order by pkno", " order by ad, soyad, pkno",
                                         " order by soyad, ad, pkno"};
    QString sql = "select pkno, ad, soyad, ps, grup from kimlik";
    db::Params params;
    if (!text.isEmpty()) {
        sql += QStringLiteral(" where %1 starting with ?").arg(columns[int(field)]);
        params << text;
    }
    return dm.select(sql + orders[int(order)], params);
}

std::pair<QDate, QDate> DefaultRange(TDmod& dm, const QDate& today) {
    const db::Rows rows =
        dm.select("select bastar, bittar from donem where bastar <= ? and bittar >= ? order by kod",
                  {today, today});
    if (!rows.empty())
        return {rows.value(0, 0).toDate(), rows.value(0, 1).toDate()};
    const QDate first(today.year(), today.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

db::Rows PickerList(TDmod& dm, const QString& nameStart, PickerOrder order) {
    static const char* const orders[] = {" order by ps", " order by ad", " order by soyad",
                                         " order by igtarih"};
    QString sql = "select ad, soyad, pkno, igtarih from kimlik";
    db::Params params;
    if (!nameStart.isEmpty()) {
        sql += " where ad starting with ?";
        params << nameStart;
    }
    return dm.select(sql + orders[int(order)], params);
}

} // namespace gatrova
