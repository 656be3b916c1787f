#pragma once

#include "db/TDmod.h"

#include <QString>

#include <vector>

namespace rules {

// A re-mapping rule for imported clock times: a time in the source range is moved into the
// target range. Times are minutes 0..1439.
struct RemapRule {
    int code = 0;
    int sourceStart = 0;
    int sourceEnd = 0;
    int targetStart = 0;
    int targetEnd = 0;
    QString kind = "G"; // "G" entries, "C" exits
};

// The re-mapped minute for a clock minute t of the kind ("G" or "C"): the first rule (the rules
// ordered by source start, then source end) whose source range holds t, both ends included,
// spreads t over its target range by the remainder t mod (target end - target start). A rule
// without a target width maps every time to its target start. Without a rule t is returned.
int RemapClockTime(const std::vector<RemapRule>& rulesInSourceOrder, int t, const QString& kind);
// The same with the rules read from the database.
int RemapClockTime(TDmod& dm, int t, const QString& kind);

class RemapRules {
public:
    explicit RemapRules(TDmod& dm) : dm(dm) {}

    std::vector<RemapRule> list();          // the editor's order: code, source start, end
    std::vector<RemapRule> inSourceOrder(); // the order the re-mapping picks the first rule in
    int add(const RemapRule& rule);         // returns the new code
    void change(const RemapRule& rule);
    void remove(int code);
    void removeAll();

private:
    std::vector<RemapRule> read(const QString& order);
    TDmod& dm;
};

// The single row of rounding settings.
struct RoundingSettings {
    int minuteStep = 1;
    QString minuteDirection = "+";
    double amountStep = 0.01;
    QString amountDirection = "+";
};

RoundingSettings LoadRounding(TDmod& dm);
// A minute step of 0 is stored as 1 and an amount step of 0 as 0.01, the smallest steps.
void SaveRounding(TDmod& dm, const RoundingSettings& settings);

// The single row of penalty routing: payroll field codes, 0 when none is chosen.
struct PenaltyRouting {
    int penaltyField1 = 0; // KESAL1
    int penaltyField2 = 0; // KESAL2
    int penaltyField3 = 0; // KESAL3
    int absenceField = 0;  // DEVKESAL
    int collectField = 0;  // EKAL
};

PenaltyRouting LoadPenaltyRouting(TDmod& dm);
// Replaces the row in one transaction.
void SavePenaltyRouting(TDmod& dm, const PenaltyRouting& routing);

} // namespace rules
