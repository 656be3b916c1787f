#include "MemTable.h"

#include "common/Win1254.h"

#include <QFile>
#include <QSaveFile>

namespace sbx {

MemTable::MemTable(std::vector<FieldDef> fields, QObject* parent)
    : QObject(parent), defs(std::move(fields)) {}

int MemTable::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant MemTable::value(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (row < 0 || row >= rowCount() || f < 0)
        return {};
    return rows[row][f];
}

int MemTable::intValue(int row, const QString& field) const {
    return value(row, field).toInt();
}

QString MemTable::text(int row, const QString& field) const {
    const QVariant v = value(row, field);
    return v.isNull() ? QString() : v.toString();
}

void MemTable::setValue(int row, const QString& field, const QVariant& value) {
    const int f = fieldIndex(field);
    if (row < 0 || row >= rowCount() || f < 0)
        return;
    QVariant v = value;
    if (defs[f].isText && !v.isNull())
        v = v.toString().left(defs[f].size);
    else if (!defs[f].isText && !v.isNull())
        v = v.toInt();
    rows[row][f] = v;
    emit rowChanged(row);
}

int MemTable::appendRow() {
    rows.emplace_back(defs.size());
    const int row = rowCount() - 1;
    rows[row][0] = nextRecId++;
    emit rowsReset();
    return row;
}

void MemTable::removeRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    rows.erase(rows.begin() + row);
    emit rowsReset();
}

void MemTable::clear() {
    rows.clear();
    emit rowsReset();
}

int MemTable::findRecId(int recId) const {
    for (int r = 0; r < rowCount(); ++r)
        if (rows[r][0].toInt() == recId)
            return r;
    return -1;
}

QVariant MemTable::convert(int field, const QString& text, bool* ok) const {
    if (defs[field].isText) {
        *ok = true;
        return text.left(defs[field].size);
    }
    const int v = text.trimmed().toInt(ok);
    return v;
}

bool MemTable::load(const QString& path, QString* error) {
    rows.clear();
    loadFailed = false;
    auto fail = [&](const QString& message) {
        loadFailed = true;
        if (error)
            *error = message;
        emit rowsReset();
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("\"%1\" okunamadı: %2").arg(path, f.errorString()));
    QStringList lines = FromWin1254(f.readAll()).split(QStringLiteral("\n"));
    for (QString& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    if (lines.isEmpty())
        return true;
    std::vector<int> columns; // field index of each file column, -1 when skipped
    for (const QString& name : lines.first().split('\t'))
        columns.push_back(fieldIndex(name.trimmed()));
    for (int n = 1; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            continue;
        const QStringList values = lines[n].split('\t');
        std::vector<QVariant> row(defs.size());
        for (int c = 0; c < values.size() && c < int(columns.size()); ++c) {
            const int field = columns[c];
            if (field <= 0 || values[c].isEmpty()) // RecId is numbered afresh
                continue;
            bool ok = false;
            row[field] = convert(field, values[c], &ok);
            if (!ok)
                return fail(QStringLiteral("\"%1\" satır %2: \"%3\" değeri %4 alanına uymuyor.")
                                .arg(path)
                                .arg(n + 1)
                                .arg(values[c], defs[field].name));
        }
        row[0] = nextRecId++;
        rows.push_back(std::move(row));
    }
    emit rowsReset();
    return true;
}

bool MemTable::save(const QString& path, QString* error) const {
    if (loadFailed) {
        if (error)
            *error = QStringLiteral("\"%1\" okunamadığı için üzerine yazılmadı.").arg(path);
        return false;
    }
    QStringList names;
    for (const FieldDef& d : defs)
        names << d.name;
    QByteArray content = ToWin1254(names.join('\t')) + "\r\n";
    for (int r = 0; r < rowCount(); ++r) {
        QStringList values;
        for (size_t f = 0; f < defs.size(); ++f)
            values << (rows[r][f].isNull() ? QString() : rows[r][f].toString());
        content += ToWin1254(values.join('\t')) + "\r\n";
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("\"%1\" yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace sbx
