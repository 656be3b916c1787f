#pragma once

#include "support/TestDatabase.h"
#include "timesheet/Review.h"

#include <QDate>

// Seven payroll fields of which 3 and 7 are overtime, two departments and timesheet rows
// written directly, for the review's list and export.
class ReviewFixture {
public:
    ReviewFixture();

    TDmod& dm() { return db.dm(); }
    static QDate day(int n) { return QDate(2030, 4, n); }

    void addPerson(const QString& card, const QString& name, const QString& surname,
                   int department);
    // A timesheet row; values maps puantaj columns to values (e.g. {"GECD", 5}).
    void addRow(const QString& card, const QDate& day, QVariantMap values = {});

    // "card day" of every listed row, in list order.
    QStringList listed(const timesheet::ReviewFilter& filter);

private:
    TestDatabase db;
};
