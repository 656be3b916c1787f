#pragma once

#include "support/TestDatabase.h"
#include "timesheet/DailyComputation.h"
#include "timesheet/MonthlyComputation.h"

#include <QDate>
#include <QString>

// A database with three payroll fields (normal, overtime at 50 %, leave), the reference rule
// set planned for group 1 on every day of March 2030, and helpers for persons and pairs.
class TimesheetFixture {
public:
    TimesheetFixture();

    TDmod& dm() { return db.dm(); }
    QString databasePath() const { return db.path(); }
    QString home() const { return db.folder(); }

    static constexpr int kNormal = 1, kOvertime = 2, kLeave = 3;
    static QDate day(int n) { return QDate(2030, 3, n); }

    void addPerson(const QString& card, int group, const QDate& hired = {}, const QDate& left = {});
    void addPair(const QString& card, const QDate& entryDay, const QString& entry,
                 const QDate& exitDay, const QString& exit);
    // Every column of the person's timesheet rows, by day.
    QList<QVariantList> timesheetRows(const QString& card = QString());
    QList<QDate> timesheetDays(const QString& card);

    timesheet::Selection march(int firstDay, int lastDay) const;

private:
    TestDatabase db;
    int nextSira = 1;
};
