#pragma once

#include "db/TDmod.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Terminal types: the fixed-position layout of a terminal's transaction lines, its entry keys,
// its collector program and its transaction file (table saat).
namespace terminals {

// Where a field stands in a line: 1-based position of its first character and its length.
struct FieldSpan {
    int start = 0;
    int length = 0;
};

struct TerminalType {
    QString name;
    bool isDefault = false;
    FieldSpan card, year, month, day, key, hour, minute, terminal;
    std::array<QString, 4> entryKeys; // GIRIS, GIRIS1..GIRIS3
    std::array<QString, 4> exitKeys;  // CIKIS, CIKIS1..CIKIS3 (stored, not read by the import)
    QString programPath;              // EXEPATH
    QString transactionFile;          // TRANSFILE

    bool isEntryKey(const QString& key) const;
};

// The values "&Yeni Ekle" puts into the boxes; the minute field, the program path and the file
// path are not touched by it and keep those of base.
TerminalType PresetTerminalType(const TerminalType& base);

// The characters of a field; a field reaching past the end of the line is cut short or empty.
QString CutField(const QString& line, const FieldSpan& span);

// The fields of one transaction line as the layout cuts them.
struct LineFields {
    QString card;
    QString dateText; // day "." month "." year
    QString timeText; // hour ":" minute
    QString key;
    QString terminalCode;
};
LineFields CutLine(const QString& line, const TerminalType& type);

// At least five characters, ':' third and digits everywhere else.
bool HasClockTextForm(const QString& timeText);
// The minutes of a time text that has the form and is a real time of day; -1 otherwise
// ("25:00" has the form but is no time).
int LineMinutes(const QString& timeText);
// A valid date written day.month.year; an invalid QDate otherwise.
QDate LineDate(const QString& dateText);

class TerminalTypes {
public:
    explicit TerminalTypes(TDmod& dm) : dm(dm) {}

    int count();
    QStringList names(); // in the order the database returns them
    std::optional<TerminalType> load(const QString& name);
    std::optional<TerminalType> defaultType();
    // Another type than except already has the name (names compare as stored, blanks cut).
    bool nameTaken(const QString& name, const QString& except = QString());
    // Saving or changing a default type takes the mark from the previous default.
    void add(const TerminalType& type);
    void change(const QString& currentName, const TerminalType& type);
    void remove(const QString& name);
    void removeAll();

private:
    TDmod& dm;
};

TerminalType TerminalTypeFromRow(const db::Rows& rows, int row);

} // namespace terminals
