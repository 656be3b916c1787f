#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// An in-memory table of integer and text fields, kept in a tab-separated file: the first line
// names the fields, each further line holds one row's values in that order, lines end with
// CR LF, text is Windows-1254. Loading follows the file's header, so columns the table does
// not know are skipped and fields the file does not name stay empty.
namespace sbx {

struct FieldDef {
    QString name;
    bool isText = false;
    int size = 0; // longest text kept (text fields)
};

class MemTable : public QObject {
    Q_OBJECT
public:
    explicit MemTable(std::vector<FieldDef> fields, QObject* parent = nullptr);

    const std::vector<FieldDef>& fields() const { return defs; }
    int fieldIndex(const QString& name) const;
    int rowCount() const { return int(rows.size()); }

    QVariant value(int row, const QString& field) const;
    int intValue(int row, const QString& field) const; // empty counts as 0
    QString text(int row, const QString& field) const; // display text, empty when null
    void setValue(int row, const QString& field, const QVariant& value);
    // A new row at the end with its RecId; returns its index.
    int appendRow();
    void removeRow(int row);
    void clear();
    int findRecId(int recId) const; // -1 when no row has it

    // Loads the file (replacing the rows); false with a Turkish message when the file cannot be
    // read or a value does not fit its field. After a failed load save() refuses, so that the
    // rows that were not read are not lost from the file.
    bool load(const QString& path, QString* error);
    bool save(const QString& path, QString* error) const;

signals:
    void rowChanged(int row);
    void rowsReset();

private:
    QVariant convert(int field, const QString& text, bool* ok) const;

    std::vector<FieldDef> defs;
    std::vector<std::vector<QVariant>> rows;
    int nextRecId = 1;
    bool loadFailed = false;
};

} // namespace sbx
