#pragma once

#include "db/TDmod.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// Terminal file layouts (extterm): where each field of a transfer-file line stands.
namespace gatrova {

// The rows of the layout window's small grid, in order.
enum LayoutField { Card, Year, Month, Day, Hour, Minute, Second, Key, TerminalCode };
inline constexpr int kLayoutFieldCount = 9;
// Row captions of the small grid ("Kart No", ... "Terminal Kodu").
const std::array<QString, kLayoutFieldCount>& LayoutFieldCaptions();

struct FieldSpan {
    QString start = "0"; // 1-based position, as typed (digits)
    QString count = "0";
    int startValue() const;
    int countValue() const;
    bool operator==(const FieldSpan&) const = default;
};

struct TerminalLayout {
    int id = 0;
    QString name;
    std::array<FieldSpan, kLayoutFieldCount> fields;
    QString entryKey, exitKey;
    QString program;      // TERMEXE
    QString transferFile; // TRNSFILE
    int tolerance = 0;    // seconds
    bool operator==(const TerminalLayout&) const = default;

    // The characters of a field cut from a line (empty when the field lies outside it).
    QString cut(const QString& line, LayoutField field) const;
};

// The message of the name check, or an empty text when the layout may be stored.
QString CheckLayout(const TerminalLayout& layout);

class TerminalLayouts {
public:
    explicit TerminalLayouts(TDmod& dm) : dm(dm) {}

    std::vector<TerminalLayout> list(bool byName = false) const; // by name: the import window
    // The first layout of that name.
    std::optional<TerminalLayout> find(const QString& name) const;
    void insert(const TerminalLayout& layout);
    void update(const TerminalLayout& layout);
    void remove(int id);
    void removeAll();

private:
    TDmod& dm;
};

} // namespace gatrova
