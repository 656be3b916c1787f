#pragma once

#include "db/TDmod.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace rules {

constexpr int kShiftVariantCount = 5;

// One shift variant (sub-group) of a work group. Window times are minutes; -1 when left
// blank. A window that runs past midnight has its end stored with 1440 added.
struct ShiftVariant {
    QString name;
    int windowStart = -1;
    int windowEnd = -1;
    int dayTurn = 0;
};

struct WorkGroup {
    int code = 0;
    QString name;
    std::array<ShiftVariant, kShiftVariantCount> variants;
    int periodMinutes = 0; // TSAAT, divisor of the per-minute wage
    int dailyMinutes = 0;  // GSAAT, shown only
    QString terminalCode;  // MKOD

    // Names of the variants that have one, in variant order: the "Alt Grup" choices.
    QStringList namedVariants() const;
};

// The shift variant (1..5) whose clock-in window holds the clock minute (0..1439), or 0 when
// none does. A group with at most one named variant always works variant 1.
int ShiftVariantOf(const WorkGroup& group, int minute);

// A clock-in window time as the "99:99" mask shows it, blanks as '_': -1 for a wholly blank
// time; a blank-padded hour or minute part is read as the editor always has (see the .cpp).
int ParseWindowTime(const QString& maskText);

// The stored window end: the entered end, plus 1440 when it lies before the start.
int StoredWindowEnd(int start, int end);

class WorkGroups {
public:
    explicit WorkGroups(TDmod& dm) : dm(dm) {}

    std::vector<WorkGroup> list(); // in code order
    std::optional<WorkGroup> load(int code);
    std::optional<WorkGroup> byName(const QString& name);
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    int add(const WorkGroup& group); // returns the new code
    void change(const WorkGroup& group);
    // Removes the group with its yearly plan rows and takes it from its employees.
    void remove(int code);
    void removeAll();

private:
    std::vector<WorkGroup> read(const QString& where, const db::Params& params);
    TDmod& dm;
};

} // namespace rules
