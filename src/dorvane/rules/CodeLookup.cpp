/*
 * Builds the SQL for the code-list look-ups by joining a table and a column name into fixed
 * statement text, with every value bound as a parameter. Each function first passes its names
 * through requirePlain, which throws db::DbError before any query runs when db::isPlainIdentifier
 * rejects one.
 */
#include "rules/CodeLookup.h"

namespace rules {

namespace {

void requirePlain(const QString& table, const QString& column) {
    if (!db::isPlainIdentifier(table) || !db::isPlainIdentifier(column))
        throw db::DbError("Geçersiz tablo veya alan adı: " + table + "." + column);
}

} // namespace

int CodeByName(TDmod& dm, const QString& table, const QString& name, const QString& nameColumn) {
    requirePlain(table, nameColumn);
    const QVariant code =
        dm.scalar("select kod from " + table + " where " + nameColumn + " = ?", {name});
    // A missing row and a NULL code both give 0.
    return code.isNull() ? 0 : code.toInt();
}

QString NameByCode(TDmod& dm, const QString& table, int code, const QString& nameColumn) {
    requirePlain(table, nameColumn);
    return dm.scalar("select " + nameColumn + " from " + table + " where kod = ?", {code})
        .toString();
}

QStringList NamesInCodeOrder(TDmod& dm, const QString& table, const QString& nameColumn) {
    requirePlain(table, nameColumn);
    const db::Rows rows = dm.select("select " + nameColumn + " from " + table + " order by kod");
    QStringList names;
    for (int i = 0; i < rows.size(); ++i)
        names << rows.value(i, 0).toString();
    return names;
}

bool NameTaken(TDmod& dm, const QString& table, const QString& name,
               const std::optional<QString>& exceptName, const QString& nameColumn) {
    requirePlain(table, nameColumn);
    QString sql = "select count(*) from " + table + " where " + nameColumn + " = ?";
    db::Params params{name};
    if (exceptName) {
        // Leaving out rows named exceptName lets a rename to the same name pass. Name "A"
        // excepting "A" asks for rows equal to "A" and not equal to "A", so the count is 0.
        sql += " and not (" + nameColumn + " = ?)";
        params << *exceptName;
    }
    return dm.scalar(sql, params).toInt() > 0;
}

int NextCode(db::Transaction& tr, const QString& table) {
    // KOD is passed only so the table name gets the same check; the column is fixed in the query
    // text.
    requirePlain(table, "KOD");
    const QVariant largest = tr.scalar("select max(kod) from " + table);
    // Example: codes 3 and 7 give 8, and the gaps are not reused.
    return (largest.isNull() ? 0 : largest.toInt()) + 1;
}

} // namespace rules
