#pragma once

#include "db/TDmod.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace rules {

constexpr int kBandCount = 6;
constexpr int kBreakCount = 8;

// A band of the day scale whose worked minutes go to one payroll field.
struct Band {
    int field = 0; // bordro.KOD; 0 when the band is not used
    int start = 0;
    int end = 0;
    int minimum = 0; // below it the band counts 0
    int maximum = 0; // upper limit, and the share when normal work is given first
    bool used() const { return field > 0; }
};

// A break that is not paid; it exists only when it has a name.
struct Break {
    QString name;
    int start = 0;
    int end = 0;
    bool used() const { return !name.trimmed().isEmpty(); }
};

// A daily work-hour rule set (puanbilgi). Clock times are minutes; once stored they lie on one
// scale starting at the day-turn hour, so a time before it carries 1440 more.
struct RuleSet {
    int code = 0;
    QString name;
    int officialStart = 0;   // IGIRISS
    int entryLateLimit = 0;  // GGTOL, latest time of the entry tolerance window
    int entryEarlyLimit = 0; // EGTOL, earliest time of the entry tolerance window
    int officialEnd = 0;     // DCIKISS
    int exitEarlyLimit = 0;  // ECTOL
    int exitLateLimit = 0;   // GCTOL
    std::array<Band, kBandCount> bands;
    std::array<Break, kBreakCount> breaks;
    int fullDayField = 0;         // SSKBA
    int fullDayThreshold = 0;     // SSKSURE
    int requiredMinutes = 0;      // DEVAMSIZLIK
    int absencePenalty = 0;       // DEVCEZA
    int latePercent = 0;          // GECCEZA
    int earlyLeavePercent = 0;    // ERCEZA
    int missingPercent = 0;       // EKSIKCEZA
    bool normalWorkFirst = false; // HESTUR
    int dayTurn = 0;              // GDSAAT
    int dayEnd = 0;               // GUNBIT
    bool countToNextDay = false;  // GUNKAY
};

// The rule set as stored, from the clock times as entered (each 0..1439): times before the
// day-turn hour move to the next day, every end that lies before its start moves a day on, and
// a day end not after the day-turn hour gives a day of up to 24 hours.
RuleSet DayScaleRuleSet(const RuleSet& entered);

// A rule set can be saved only when one of the first four bands has a payroll field.
bool HasWorkBandInFirstFour(const RuleSet& ruleSet);

class RuleSets {
public:
    explicit RuleSets(TDmod& dm) : dm(dm) {}

    std::vector<RuleSet> list(); // in code order
    std::optional<RuleSet> load(int code);
    bool nameTaken(const QString& name, const std::optional<QString>& exceptName = std::nullopt);
    // Both take the rule set with its times already on the day scale.
    int add(const RuleSet& ruleSet); // returns the new code
    // Replaces the rule set under its code, so plans keep pointing to it; a failure leaves the
    // old rule set in place.
    void change(const RuleSet& ruleSet);
    void remove(int code);
    void removeAll();

private:
    TDmod& dm;
};

} // namespace rules
