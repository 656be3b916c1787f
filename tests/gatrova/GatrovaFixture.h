#pragma once

#include "gatrova/engine/TerminalImport.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QStringList>

// A database with work groups and persons for the break control engines, and transfer files
// of lines "CCCCC dd.mm.yyyy hh:mm:ss".
class GatrovaFixture {
public:
    TDmod& dm() { return db.dm(); }
    QString folder() const { return db.folder(); }
    QString path() const { return db.path(); }

    void addGroup(int code, const QString& name, int dayTurn = 0);
    void addPerson(const QString& card, int ps, int group, const QDate& hired = {},
                   const QDate& left = {}, double normalWage = 0, double overtimeWage = 0);

    gatrova::TerminalLayout addLayout(int tolerance = 5);
    QString writeFile(const QStringList& lines); // the layout's transfer file
    gatrova::ImportResult import(const gatrova::TerminalLayout& layout);

    // The person's periods, "entry-exit length processing-day", by entry.
    QStringList periods(const QString& card);
    // "day used excess wage" of the person's results.
    QStringList results(const QString& card);

private:
    TestDatabase db;
};

// "00001 01.03.2024 08:00:00"
QString Line(const QString& card, const QString& day, const QString& time,
             const QString& seconds = "00");
