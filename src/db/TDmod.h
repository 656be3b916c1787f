#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

// The one way to the database. Every statement is prepared with parameters ("?");
// values never become part of the SQL text. Dates are bound as QDate (stored at
// midnight), texts as QString, whole numbers as int/qint64, amounts as double,
// pictures as QByteArray; a null QVariant binds SQL NULL.

namespace db {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
    long code = 0;      // the client library's error code, 0 for the program's own errors
    QString engineText; // the engine's own words (for the log), empty for the program's own
};

using Params = QVariantList;

// A text as the database compares it: without its trailing blanks.
QString ComparedText(QString text);

// The rows of one result, read completely. Column names are upper case.
class Rows {
public:
    QStringList columns;
    std::vector<QVariantList> data;

    int size() const { return int(data.size()); }
    bool empty() const { return data.empty(); }
    int column(const QString& name) const;
    QVariant value(int row, int col) const { return data.at(row).at(col); }
    QVariant value(int row, const QString& name) const;
};

class Connection;
class Transaction;
class Statement;

// The values of one run of a statement laid out as the engine takes them (Statement::message).
class Message {
public:
    Message(Message&&) noexcept;
    Message& operator=(Message&&) noexcept;
    ~Message();

private:
    friend class Statement;
    struct Impl;
    explicit Message(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// A statement prepared once inside a transaction and run many times.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    // Runs a statement without result rows; returns the number of rows it changed.
    int exec(const Params& params = {});
    // The same without asking how many rows changed: through a server that question is a round
    // trip of its own.
    void run(const Params& params = {});
    // Lays out the values of a later run(message) without the connection, so that a long run can
    // lay out its next values on a thread of its own while the connection runs the ones before.
    // Not with itself at the same time; pictures (QByteArray) cannot be laid out ahead.
    Message message(const Params& params);
    void run(const Message& message);
    // Runs an INSERT ... RETURNING (or EXECUTE PROCEDURE) in one round trip; its one row.
    QVariantList execReturning(const Params& params = {});
    Rows select(const Params& params = {});

private:
    friend class Transaction;
    struct Impl;
    explicit Statement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// A transaction that rolls back when it goes out of scope without commit().
class Transaction {
public:
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    ~Transaction();

    int exec(const QString& sql, const Params& params = {});
    Rows select(const QString& sql, const Params& params = {});
    QVariant scalar(const QString& sql, const Params& params = {});
    Statement prepare(const QString& sql);
    // Runs a statement prepared in an earlier transaction of the same connection in this one, so
    // that a statement run in many transactions is prepared once.
    void adopt(Statement& statement);
    // Runs statements written by the program itself (schema changes): no parameters.
    void execDdl(const QString& sql);

    void commit();
    void rollback();
    bool active() const;

private:
    friend class TDmod;
    struct Impl;
    explicit Transaction(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

struct Target;

class TDmod {
public:
    TDmod();
    ~TDmod();
    TDmod(const TDmod&) = delete;
    TDmod& operator=(const TDmod&) = delete;

    // "server:path" opens a database on a Firebird server; a local file path goes through the
    // private server of the installation or the embedded engine (FirebirdEnvironment.h).
    void connect(const QString& database);
    // The same with the account given (a server's database user), not the one kept for it.
    void connectAs(const QString& database, const QString& user, const QString& password);
    void disconnect();
    bool isConnected() const;
    QString database() const;

    // Creates an empty database file (dialect 1, WIN1254). Refuses an existing file.
    static void createDatabase(const QString& database);

    Transaction begin();

    // Each of these runs in a transaction of its own, committed at once.
    int exec(const QString& sql, const Params& params = {});
    Rows select(const QString& sql, const Params& params = {});
    QVariant scalar(const QString& sql, const Params& params = {});

    // "Select Max(column) From table ..." as an integer; an empty table gives 0.
    int largestValue(const QString& sql, const Params& params = {});
    // Largest SIRA of the table plus one, as text; "1" for an empty table.
    QString nextRowNumber(const QString& table);
    // A table with a sequence named TABLE_SIRA (gircik) takes its numbers from it, so that two
    // programs adding rows at once never share a number.
    int nextRowNumber(Transaction& tr, const QString& table);
    // The first of count consecutive numbers reserved from the table's sequence.
    int reserveRowNumbers(Transaction& tr, const QString& table, int count);
    // Moves the sequence past the table's largest SIRA (rows numbered without it).
    void catchUpRowNumberSequence(Transaction& tr, const QString& table);
    bool hasRowNumberSequence(Transaction& tr, const QString& table);

private:
    friend void RestoreDatabase(const QString& backupFile, const QString& database);
    void open(const QString& database, const Target& target);
    std::unique_ptr<Connection> conn;
};

// Online backup of a database ("path" or "server:path") through the services manager of the
// server that holds it into a file readable by gbak; waits until the file is complete and
// replaces an older one. A local backup file is readable by its owner only.
void BackupDatabase(const QString& database, const QString& backupFile);

// Restores a backup file over a database of this desk (a file): the backup is first restored
// beside it and opened as a database of the suite; only then, and only when no program has the
// database open, the database is replaced. The replaced one stays as "<database>.onceki".
// Throws DbError with a Turkish message; on any failure the database is as it was.
void RestoreDatabase(const QString& backupFile, const QString& database);

// Table and column names that are built into SQL text must be plain identifiers.
bool isPlainIdentifier(const QString& name);

} // namespace db

using TDmod = db::TDmod;
