#pragma once

#include "db/TDmod.h"

#include <QString>

#include <vector>

// Computation parameters (extprm) and break windows (extmola) of the work groups.
namespace gatrova {

// Limitation types and wage choices, by their index in the window's lists.
enum LimitType { DayTotal = 0, EachPeriod = 1 };
enum WageChoice { NormalWage = 0, OvertimeWage = 1, FixedWage = 2 };

const QStringList& LimitTypeNames();  // "Günlük Toplam Süre Sınırlaması", ...
const QStringList& WageChoiceNames(); // "Normal Saat Ücreti", ...

struct GroupParameters {
    int group = 0;
    int limitType = DayTotal;
    int kind = 0; // avtur.KOD of the deduction written to the main program
    int wageChoice = NormalWage;
    int allowance = 0;       // minutes; -1 when the allowance was left empty
    double fixedWage = -1.0; // hourly, only for FixedWage
};

// A group with its parameters as the parameter window lists it.
struct GroupRow {
    int code = 0;
    QString name;
    bool hasParameters = false;
    GroupParameters parameters; // the defaults when there is no row
};

// The break window of a group.
struct BreakWindow {
    int id = 0;
    int group = 0;
    QString name;
    int start = 0; // minutes after midnight
    int end = 0;
    QString startText() const;
    QString endText() const;
};

// Checks of a break typed into the window: an empty text when it may be stored, otherwise the
// message. Throws ConversionError for a time with other characters than digits and "_".
QString CheckBreak(const QString& name, const QString& startEdit, const QString& endEdit);

class GroupSettings {
public:
    explicit GroupSettings(TDmod& dm) : dm(dm) {}

    std::vector<GroupRow> groups() const; // by name
    // The parameters a computation uses: the defaults (day total, allowance 0, normal wage,
    // kind 0) for a group without a row.
    GroupParameters parameters(int group) const;
    // Replaces the group's parameters; the fixed wage is kept only for FixedWage.
    void saveParameters(const GroupParameters& parameters);
    // The avtur kinds (KOD, TUR) for the "Kesinitinin Gösterileceğin Alan" list.
    db::Rows deductionKinds() const;

    std::vector<BreakWindow> breaks(int group) const; // by start and end
    void addBreak(int group, const QString& name, const QString& startEdit, const QString& endEdit);
    void changeBreak(int id, const QString& name, const QString& startEdit, const QString& endEdit);
    void removeBreak(int id);
    void removeGroupBreaks(int group);

private:
    TDmod& dm;
};

GroupParameters ParametersFromRow(const db::Rows& rows, int row, int group);

} // namespace gatrova
