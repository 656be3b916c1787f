#pragma once

#include "rules/RuleSets.h"

// The reference day of the timesheet tests: day turn 06:00, day end 06:00 next day, work
// 08:00-17:00 with tolerances 07:45-08:10 and 16:55-17:30, band 1 08:00-17:00 on payroll field 1
// (0..540), band 2 17:00-06:00 on field 2 (30..600), break 12:00-13:00, required 480,
// penalties 0 / 100 % / 50 % / 0 %. As typed in the editor, before the day-scale storage rules.
inline rules::RuleSet ReferenceRuleSet() {
    rules::RuleSet r;
    r.dayTurn = 360;
    r.dayEnd = 360;
    r.officialStart = 480;
    r.officialEnd = 1020;
    r.entryEarlyLimit = 465;
    r.entryLateLimit = 490;
    r.exitEarlyLimit = 1015;
    r.exitLateLimit = 1050;
    r.bands[0] = {1, 480, 1020, 0, 540};
    r.bands[1] = {2, 1020, 360, 30, 600};
    r.breaks[0] = {"Yemek", 720, 780};
    r.requiredMinutes = 480;
    r.latePercent = 100;
    r.earlyLeavePercent = 50;
    return r;
}
