#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The spreadsheet export of the listed entry/exit pairs.
namespace attendance {

struct EntryExitListRow {
    QString card, name, surname;
    std::optional<QDate> entryDate;
    QString entryTime, entryKind, entryKey;
    std::optional<QDate> exitDate;
    QString exitTime, exitKind, exitKey;
    QString group, department;
};

// Row 0 holds the titles, then one row per pair; every value is written as text, dates as
// dd.mm.yyyy. False when the file cannot be created.
bool ExportEntryExitList(const QList<EntryExitListRow>& rows, const QString& fileName);

// A name without any "." gets ".xls".
QString SpreadsheetFileName(const QString& chosen);

} // namespace attendance
