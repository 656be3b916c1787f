#pragma once

#include "support/TestDatabase.h"
#include "terminals/TransactionImport.h"

#include <QStringList>

// A database with the terminal type "TEST" whose lines read
// "CCCCC DD.MM.YYYY HH:MM K TTTTT" (card, date, time, key, terminal code).
class ImportFixture {
public:
    ImportFixture();

    TDmod& dm() { return db.dm(); }
    QString folder() const { return db.folder(); }
    QString path() const { return db.path(); }
    terminals::TerminalType type;

    // The clock-in window, if any, is the group's window number `window` (1..5); the others
    // stay blank.
    void addGroup(int code, const QString& terminal, int windowStart = -1, int windowEnd = -1,
                  int dayTurn = 0, int window = 1);
    void addPerson(const QString& card, int group);
    void addLeaveCard(const QString& card, const QString& period, int tolerance, int longest,
                      int field = 7);
    void addDepartmentCard(const QString& card, int department, int tolerance = 0);
    void addBand(int from, int to, int targetStart, int targetEnd, const QString& kind);

    QString writeFile(const QStringList& lines, const QString& name = "veri.txt");
    terminals::ImportResult import(const QStringList& lines, bool keyMode, int tolerance = 5);
    terminals::ImportResult importFile(const QString& file, bool keyMode, int tolerance = 5,
                                       const terminals::ImportObserver& observer = {});

    // Rows as comparable text, in SIRA order.
    QStringList pairs();
    QStringList leaves();

private:
    TestDatabase db;
};

// The layouts of the collectors' lines. sbx-collector: device 1-3, user 6-10 (the last five of
// its six digits), key 12 (entry "1", exit "0"), date 14-23, time 25-29. zk-collector's bulk
// line: user 1-5, date 7-16, time 18-22, machine 24-25, first status value 30-31 (entry "1",
// exit "2").
terminals::TerminalType SbxLineType(const QString& name = "SBX");
terminals::TerminalType ZkBulkLineType(const QString& name = "ZK");

QString Line(const QString& card, const QString& date, const QString& time,
             const QString& key = "1", const QString& terminal = "T1");
