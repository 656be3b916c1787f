#pragma once

#include <QList>
#include <QString>

namespace zk {

// One row of the device list. Values are kept as the trimmed texts that the editor stored;
// integer columns are read with toInt() where they are used.
struct TerminalRow {
    int id = 0;
    QString terminal;
    QString terminalNo;
    QString tip; // "com" or "ethernet"
    QString comPort;
    QString comBaud;
    QString ip;
    QString netPort;
    QString sifre;
    QString cihazTipi; // "SUPERPASS" or "ZKSoftware"
};

// The device list in the SQLite file Data.db, table Terminal.
class TerminalStore {
public:
    TerminalStore();
    ~TerminalStore();
    TerminalStore(const TerminalStore&) = delete;
    TerminalStore& operator=(const TerminalStore&) = delete;

    // Opens the file, creating it with the table when it is missing (`created` tells).
    bool open(const QString& path, bool* created = nullptr, QString* error = nullptr);
    bool isOpen() const;
    QString lastError() const { return error; }

    // Every row, in name order.
    QList<TerminalRow> rows();
    bool find(int id, TerminalRow& row);
    // Appends the row; its new ID is returned (0 on failure).
    int add(const TerminalRow& row);
    bool update(const TerminalRow& row);
    bool remove(int id);

private:
    QString connection;
    QString error;
};

} // namespace zk
