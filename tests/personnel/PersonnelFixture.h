#pragma once

#include "core/Session.h"
#include "personnel/PersonRecord.h"
#include "support/TestDatabase.h"

#include <QDate>

// A database with two groups, two departments and a session of ADMIN, and short ways to add
// persons and the rows that hang on them.
class PersonnelFixture {
public:
    PersonnelFixture();

    TDmod& dm() { return t.dm(); }
    Session& session() { return s; }

    // A person in group 1, department 1, hired on 06.01.2020.
    personnel::PersonValues person(const QString& card, const QString& name,
                                   const QString& surname = "Yılmaz") const;
    void addPerson(const QString& card, const QString& name, const QString& surname = "Yılmaz",
                   const QDate& leftOn = {});
    // One row in each of the ten tables that refer to a person.
    void addDependentRows(const QString& card);
    // Rows per dependent table for a card, e.g. {"GIRCIK", 1}.
    QMap<QString, int> dependentRowCounts(const QString& card);

    static const QStringList& dependentTables();

    // Payroll fields (name, short name) with their per-field columns; returns their codes.
    std::vector<int> addPayrollFields(const QList<QPair<QString, QString>>& fields);
    // A daily timesheet row with the given PUANTAJ columns, e.g. {"GIRIS", "08:00"}.
    void addTimesheetDay(const QString& card, const QDate& day, QVariantMap columns);
    // A wage row of a period with the given UCRETLER columns.
    void addWageRow(const QString& card, const QDate& start, const QDate& end, QVariantMap columns);

private:
    TestDatabase t;
    Session s;
};
