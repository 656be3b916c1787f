#include "db/DatabaseSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// The schema is compiled into this static library; its resources must be registered.
static void registerSchemaResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(schema);
        return true;
    }();
    (void)done;
}

namespace db {

namespace {

QString readResource(const QString& name) {
    registerSchemaResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Kaynak dosya okunamadı: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

bool isDataStatement(const QString& statement) {
    return statement.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
}

void runSchema(TDmod& dm) {
    const QStringList statements = SplitSchemaScript(readResource(":/db/schema.sql"));
    // Tables must be committed before rows can go into them.
    Transaction ddl = dm.begin();
    for (const QString& s : statements)
        if (!isDataStatement(s))
            ddl.execDdl(s);
    ddl.commit();
    Transaction data = dm.begin();
    for (const QString& s : statements)
        if (isDataStatement(s))
            data.execDdl(s);
    data.commit();
}

void loadProvinces(TDmod& dm) {
    const QStringList lines = readResource(":/db/ililce.csv").split('\n', Qt::SkipEmptyParts);
    Transaction tr = dm.begin();
    Statement insert = tr.prepare("insert into ililce (kod, pkod, ad) values (?, ?, ?)");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].trimmed().split(';');
        if (f.size() != 3)
            continue;
        insert.exec({f[0], f[1].isEmpty() ? QVariant() : QVariant(f[1]), f[2]});
    }
    tr.commit();
}

void addAdministrator(TDmod& dm, const QString& passwordHash) {
    dm.exec("insert into kullanici (kad, pass, username, usersurname, sgba, perbilgi, gircik, "
            "grup, puantaj, ekkk, izin, rapor, yplan, cs, bordro, tablo) "
            "values ('ADMIN', ?, 'Sistem', 'Yöneticisi', -1, -1, -1, -1, -1, -1, -1, -1, -1, "
            "-1, -1, -1)",
            {passwordHash});
}

void runPayrollFieldStatements(Transaction& tr, const QStringList& statements) {
    for (const QString& s : statements)
        tr.execDdl(s);
}

} // namespace

QStringList SplitSchemaScript(const QString& script) {
    QStringList statements;
    QString current;
    QTextStream in(const_cast<QString*>(&script), QIODevice::ReadOnly);
    for (QString line; in.readLineInto(&line);) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + '\n';
        if (trimmed.endsWith(';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void InitializeDatabase(const QString& database, const QString& adminPasswordHash) {
    TDmod::createDatabase(database);
    try {
        TDmod dm;
        dm.connect(database);
        runSchema(dm);
        loadProvinces(dm);
        addAdministrator(dm, adminPasswordHash);
    } catch (...) {
        QFile::remove(database);
        throw;
    }
}

void AddPayrollFieldColumns(Transaction& tr, int code) {
    const QString k = QString::number(code);
    runPayrollFieldStatements(
        tr, {"Alter Table Puantaj Add Saat" + k + " VARCHAR(5) CHARACTER SET WIN1254",
             "Alter Table Puantaj Add Dakika" + k + " Integer",
             "Alter Table Ucretler Add Saat" + k + " VARCHAR(7) CHARACTER SET WIN1254",
             "Alter Table Ucretler Add Gun" + k + " Double Precision",
             "Alter Table Ucretler Add Ucret" + k + " Double Precision",
             "Alter Table PUANTAJ Add GUN" + k + " SMALLINT"});
}

void DropPayrollFieldColumns(Transaction& tr, int code) {
    const QString k = QString::number(code);
    runPayrollFieldStatements(
        tr, {"Alter Table Puantaj Drop Saat" + k, "Alter Table Puantaj Drop Dakika" + k,
             "Alter Table Ucretler Drop Saat" + k, "Alter Table Ucretler Drop Gun" + k,
             "Alter Table Ucretler Drop Ucret" + k, "Alter Table PUANTAJ Drop GUN" + k});
}

} // namespace db
