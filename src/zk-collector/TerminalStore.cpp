#include "zk-collector/TerminalStore.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace zk {

namespace {

QAtomicInt connections;

const char* const kColumns = "Terminal,TerminalNo,Tip,ComPort,ComBaud,Ip,NetPort,Sifre,CihazTipi";

TerminalRow rowOf(const QSqlQuery& q) {
    const QSqlRecord r = q.record();
    auto text = [&](const char* name) { return q.value(r.indexOf(name)).toString(); };
    TerminalRow row;
    row.id = q.value(r.indexOf("ID")).toInt();
    row.terminal = text("Terminal");
    row.terminalNo = text("TerminalNo");
    row.tip = text("Tip");
    row.comPort = text("ComPort");
    row.comBaud = text("ComBaud");
    row.ip = text("Ip");
    row.netPort = text("NetPort");
    row.sifre = text("Sifre");
    row.cihazTipi = text("CihazTipi");
    return row;
}

void bindValues(QSqlQuery& q, const TerminalRow& row) {
    for (const QString& v : {row.terminal, row.terminalNo, row.tip, row.comPort, row.comBaud,
                             row.ip, row.netPort, row.sifre, row.cihazTipi})
        q.addBindValue(v.trimmed());
}

} // namespace

TerminalStore::TerminalStore()
    : connection(QStringLiteral("zk-terminals-%1").arg(connections.fetchAndAddRelaxed(1))) {}

TerminalStore::~TerminalStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(connection))
        QSqlDatabase::removeDatabase(connection);
}

bool TerminalStore::open(const QString& path, bool* created, QString* errorOut) {
    const bool missing = !QFileInfo::exists(path);
    QSqlDatabase db = QSqlDatabase::contains(connection)
                          ? QSqlDatabase::database(connection, false)
                          : QSqlDatabase::addDatabase("QSQLITE", connection);
    db.setDatabaseName(path);
    bool ok = db.open();
    if (ok) {
        QSqlQuery q(db);
        ok = q.exec("create table if not exists Terminal(ID integer primary key autoincrement,"
                    "Terminal text not null,TerminalNo text,Tip text,ComPort text,ComBaud text,"
                    "Ip text,NetPort text,Sifre text,CihazTipi text)");
        if (!ok)
            error = q.lastError().text();
    } else {
        error = db.lastError().text();
    }
    if (created)
        *created = ok && missing;
    if (!ok && errorOut)
        *errorOut = error;
    return ok;
}

bool TerminalStore::isOpen() const {
    return QSqlDatabase::database(connection, false).isOpen();
}

QList<TerminalRow> TerminalStore::rows() {
    QList<TerminalRow> out;
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec("select * from Terminal order by Terminal")) {
        error = q.lastError().text();
        return out;
    }
    while (q.next())
        out << rowOf(q);
    return out;
}

bool TerminalStore::find(int id, TerminalRow& row) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.prepare("select * from Terminal where ID=?");
    q.addBindValue(id);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    if (!q.next())
        return false;
    row = rowOf(q);
    return true;
}

int TerminalStore::add(const TerminalRow& row) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.prepare(QStringLiteral("insert into Terminal(%1) values(?,?,?,?,?,?,?,?,?)").arg(kColumns));
    bindValues(q, row);
    if (!q.exec()) {
        error = q.lastError().text();
        return 0;
    }
    return q.lastInsertId().toInt();
}

bool TerminalStore::update(const TerminalRow& row) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.prepare("update Terminal set Terminal=?,TerminalNo=?,Tip=?,ComPort=?,ComBaud=?,Ip=?,"
              "NetPort=?,Sifre=?,CihazTipi=? where ID=?");
    bindValues(q, row);
    q.addBindValue(row.id);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}

bool TerminalStore::remove(int id) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.prepare("delete from Terminal where ID=?");
    q.addBindValue(id);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace zk
