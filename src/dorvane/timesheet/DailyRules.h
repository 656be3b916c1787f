#pragma once

#include "rules/Periods.h"
#include "rules/Rounding.h"
#include "rules/RuleSets.h"
#include "rules/WorkGroups.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

// The daily timesheet as plain functions: one employee's records, leaves and plans of a day in,
// the timesheet rows of the day out. No database here; DailyComputation feeds and stores them.
namespace timesheet {

constexpr int kDayMinutes = 1440;

// A payroll field as the computations see it.
struct FieldInfo {
    int code = 0;
    QString kind;      // "N" normal work, "M" overtime, anything else neither
    int surcharge = 0; // percent
    int workArea = 0;  // 1 is paid at the salary rate
    QString name;
};

// The payroll fields in code order, with their kinds reachable by code.
class FieldCatalog {
public:
    FieldCatalog() = default;
    explicit FieldCatalog(std::vector<FieldInfo> inCodeOrder);

    const std::vector<FieldInfo>& fields() const { return list; }
    // Size of the per-code arrays: the largest code plus one.
    int slotCount() const { return int(kindByCode.size()); }
    bool isNormal(int code) const { return kindOf(code) == 'N'; }
    bool isOvertime(int code) const { return kindOf(code) == 'M'; }

private:
    char kindOf(int code) const;
    std::vector<FieldInfo> list;
    std::vector<char> kindByCode;
};

// One gircik row. A missing date is null, a missing time an empty text.
struct ClockRecord {
    QDate entryDate;
    QString entryText; // GSAAT as stored
    int entryMinute = 0;
    QDate exitDate;
    QString exitText; // CSAAT as stored
    int exitMinute = 0;
    std::optional<int> department; // BOLUM, set by a department-transfer card

    bool hasEntry() const { return !entryText.isEmpty(); }
    bool hasExit() const { return !exitText.isEmpty(); }
};

// Whether the record is one of those read for day d: pairs from d-2 to d+2 whose entry and exit
// lie at most a day apart, and lone entries or exits of d-1, d and d+1.
bool RecordMayBelongTo(const ClockRecord& record, const QDate& d);

// An ozelizin row as the daily computation reads it.
struct LeaveRow {
    QDate date;
    bool hourly = false;        // SURESAAT is null
    int start = 0;              // BASDAKIKA
    int end = 0;                // BITDAKIKA
    int minutes = 0;            // SUREDAKIKA
    bool automaticExit = false; // OTOCIK "-1"
    int field = 0;              // EBALAN
    QString excuse;             // MAZERET
};

// A position on the day scale, or none when the item does not count to the day.
struct Placement {
    bool counts = false;
    int start = 0;
    int end = 0;
};

Placement PlacePairInDay(const rules::RuleSet& rs, const QDate& entryDate, int entry,
                         const QDate& exitDate, int exit, const QDate& d);
Placement PlaceLeaveInDay(const rules::RuleSet& rs, const LeaveRow& leave, const QDate& d);
bool SingleClockInDay(const rules::RuleSet& rs, const QDate& date, int minute, const QDate& d);
int OverlapMinutes(int a, int b, int c, int f);
// The length of [p, q] less the unpaid breaks of the rule set inside it.
int NetMinutes(const rules::RuleSet& rs, int p, int q);

// The plans of one employee, already read: rule set and holiday type codes by date.
struct EmployeePlans {
    std::map<QDate, int> personalRuleSets;
    std::map<QDate, int> personalHolidays;
    std::map<std::pair<QDate, int>, int> groupRuleSets; // (date, variant)
    std::map<QDate, int> groupHolidays;

    int ruleSetFor(const QDate& d, int variant) const;
    int holidayTypeFor(const QDate& d) const;
};

// What stays the same for every employee and day of a run.
struct DailyContext {
    FieldCatalog fields;
    rules::RoundingSettings rounding;
    std::unordered_map<int, rules::RuleSet> ruleSets;
    std::unordered_map<int, rules::HolidayType> holidayTypes;
};

struct Employee {
    QString pkno;
    QDate hired; // IGTARIH, null when not set
    QDate left;  // ICTARIH, null when not set
    int group = 0;
    int department = 0;
};

// One puantaj row. Durations are minutes; a day count of -1 is written as null.
struct TimesheetRow {
    QString pkno;
    QDate day;
    QString entryText, exitText, status;
    int sskDays = 0;
    int department = -1;
    int absence = 0, absenceFlag = 0;
    int late = 0, lateFlag = 0;
    int missing = 0, missingFlag = 0;
    int early = 0, earlyFlag = 0;
    int absencePenalty = 0, latePenalty = 0, missingPenalty = 0, earlyPenalty = 0;
    bool clocked = false;          // GIRCIK 1, else null
    std::vector<int> fieldMinutes; // per field, in code order
    std::vector<int> fieldDays;    // per field, in code order; -1 for null
};

// The day being built for one employee.
struct DayState {
    std::vector<int> minutes; // by field code
    std::vector<int> days;    // by field code
    QString entryText, exitText, status;
    int department = -1;
    int late = 0, early = 0, latePenalty = 0, earlyPenalty = 0;
    bool first = true;
    bool attended = false;
    bool normalBand = false;
    bool pairCounted = false; // a complete pair counted; its department stands for the day

    void reset(int fieldSlots);
    void credit(int field, int n);
    void setMinutes(int field, int n);
    int minutesOf(int field) const;
    void setDay(int field);
};

// The working day of one employee: the rule set in force and the day state.
class DayComputation {
public:
    DayComputation(const DailyContext& context, const Employee& employee,
                   const rules::WorkGroup& group, const EmployeePlans& plans,
                   std::vector<TimesheetRow>& out);

    using LogLine = std::function<void(const QString&)>;
    // Computes day d from the records read for it (in their reading order) and the employee's
    // leaves of d-1 to d+1 (ordered by date, start and end).
    void computeDay(const QDate& d, const std::vector<const ClockRecord*>& records,
                    const std::vector<const LeaveRow*>& leaves, const LogLine& log);

    // The named steps, public for tests of the details.
    void loadRuleSet(int code);
    void AddBandMinutes(int band, int e, int x);
    void CreditHourlyLeaves();
    void ApplyHoliday(int holidayType);
    void GiveNormalFirst();
    void WriteTimesheetRow();

    DayState& state() { return st; }
    const rules::RuleSet& ruleSet() const { return *inForce; }

private:
    void placeRecord(const ClockRecord& r, const LogLine& log);
    void placePair(const ClockRecord& r);
    void endOfDay();
    bool hasNormalBand() const;

    const DailyContext& ctx;
    const Employee& employee;
    const rules::WorkGroup& group;
    const EmployeePlans& plans;
    std::vector<TimesheetRow>& out;

    QDate day;
    std::vector<LeaveRow> hourlyLeaves;
    const rules::RuleSet* inForce;
    bool ruleSetLoaded = false;
    DayState st;
};

} // namespace timesheet
