/*
 * Turns an employee's period totals into one wage row, using plain functions over vectors indexed
 * by field code. RouteAbsence first moves absence and short minutes into the collect field and
 * debits the absence penalty. The period's fixed adjustment follows when the whole period is
 * covered, and RoutePenalty then debits the remaining penalty from up to three fields. Amounts are
 * then computed per field from the salary or overtime rate plus surcharge, and extras, transport,
 * meal and payments are added.
 */
#include "timesheet/MonthlyRules.h"

#include "common/Conversion.h"

#include <algorithm>

namespace timesheet {

namespace {

// Code 0 and codes beyond the vector read as 0, so a routing or period field left at 0 switches
// that step off.
int get(const std::vector<int>& byCode, int code) {
    return code > 0 && code < int(byCode.size()) ? byCode[code] : 0;
}

// Writes to code 0 or an out-of-range code are dropped silently, matching get.
void put(std::vector<int>& byCode, int code, int value) {
    if (code > 0 && code < int(byCode.size()))
        byCode[code] = value;
}

// A deduction column holds the amount with a leading minus; zero stays zero.
double negated(double amount) {
    // Writing 0.0 rather than -0.0 keeps zero amounts from carrying a negative sign.
    return amount == 0 ? 0.0 : -amount;
}

} // namespace

double SalaryRate(double salary, int periodMinutes) {
    return periodMinutes == 0 ? 0.0 : salary / periodMinutes;
}

int RouteAbsence(const rules::PenaltyRouting& r, PeriodTotals& t) {
    // Absence minutes are added to the collect field before the absence field is debited. If both
    // codes are the same field, the penalty can therefore consume those newly added minutes.
    put(t.minutes, r.collectField, get(t.minutes, r.collectField) + t.absence);
    int absencePenalty = t.absencePenalty;
    const int absenceField = get(t.minutes, r.absenceField);
    // The absence penalty is taken from the absence field as far as it goes, and any remainder is
    // returned. Example: with a field of 120 and a penalty of 150, the field becomes 0 and 30 is
    // passed on.
    if (absenceField < absencePenalty) {
        absencePenalty -= absenceField;
        put(t.minutes, r.absenceField, 0);
    } else {
        put(t.minutes, r.absenceField, absenceField - absencePenalty);
        absencePenalty = 0;
    }
    put(t.minutes, r.collectField, get(t.minutes, r.collectField) + t.missing + t.late + t.early);
    // The returned total is the missing, late and early penalties plus whatever absence penalty
    // the absence field could not absorb.
    return t.missingPenalty + absencePenalty + t.latePenalty + t.earlyPenalty;
}

void RoutePenalty(const rules::PenaltyRouting& r, int penalty, PeriodTotals& t) {
    // Debits the fields in order until the penalty is used up. Example: a penalty of 100 against
    // fields of 40 and 80 leaves 0 and 20. Anything beyond all three fields is dropped.
    for (int field : {r.penaltyField1, r.penaltyField2, r.penaltyField3}) {
        const int minutes = get(t.minutes, field);
        if (penalty >= minutes) {
            penalty -= minutes;
            put(t.minutes, field, 0);
        } else {
            put(t.minutes, field, minutes - penalty);
            return;
        }
    }
}

namespace {

void adjustForPeriod(const rules::PayPeriod& p, double rate, PeriodTotals& t, WageRow& row) {
    // Shortfall minutes are added to their field, and surplus minutes are removed from theirs but
    // never below 0. The shortfall field's days also change, by shortfall days minus surplus days.
    put(t.minutes, p.shortfallField, get(t.minutes, p.shortfallField) + p.shortfallMinutes);
    if (p.shortfallField > 0 && p.shortfallField < int(t.days.size()))
        t.days[p.shortfallField] += p.shortfallDays - p.surplusDays;
    put(t.minutes, p.surplusField, std::max(0, get(t.minutes, p.surplusField) - p.surplusMinutes));
    // When there are surplus minutes, the adjustment is negative and only the surplus is reported.
    // Example: 90 minutes at a rate of 2 gives the text "-" followed by the hour text and an
    // amount of -180.
    if (p.surplusMinutes > 0) {
        row.adjustmentText = "-" + MinutesToHourText(p.surplusMinutes);
        row.adjustmentAmount = negated(p.surplusMinutes * rate);
        t.insuredDays -= p.surplusDays;
    } else {
        row.adjustmentText = MinutesToHourText(p.shortfallMinutes);
        row.adjustmentAmount = p.shortfallMinutes * rate;
        t.insuredDays -= p.shortfallDays;
    }
}

void addExtras(const std::vector<ExtraSum>& extras, WageRow& row) {
    for (const ExtraSum& e : extras) {
        // Kinds 1 to 6 fill column EX<kind>. Kinds that are null or out of range still count
        // toward the totals below.
        if (e.kind && *e.kind >= 1 && *e.kind <= kExtraColumns)
            row.extras[*e.kind - 1] = e.amount;
        if (e.amount < 0)
            row.deductions += e.amount;
        else
            row.earnings += e.amount;
    }
}

} // namespace

WageRow ComputeWageRow(const MonthlyContext& ctx, MonthlyInput in) {
    PeriodTotals& t = in.totals;
    // Pads the vectors up to the catalog's slot count, so totals built without every field still
    // index safely.
    t.minutes.resize(std::max<size_t>(t.minutes.size(), ctx.fields.slotCount()), 0);
    t.days.resize(std::max<size_t>(t.days.size(), ctx.fields.slotCount()), 0);
    WageRow row;
    row.pkno = in.pkno;
    row.start = in.start;
    row.end = in.end;
    row.period = in.period ? in.period->code : 0;

    const double rate = SalaryRate(in.salary, in.periodMinutes);
    // The overtime wage is hourly, so dividing by 60 makes it a per-minute rate, comparable with
    // the salary rate.
    const double overtimeRate = in.overtimeWage / 60;
    const int penalty = RouteAbsence(ctx.routing, t);
    // Penalty routing is split around the adjustment. Shortfall minutes added here can therefore
    // be debited by RoutePenalty afterwards.
    if (in.coversWholePeriod)
        adjustForPeriod(in.period.value_or(rules::PayPeriod{}), rate, t, row);
    else
        row.adjustmentAmount = 0;
    RoutePenalty(ctx.routing, penalty, t);

    double normalAmount = 0;
    double overtimeAmount = 0;
    for (const FieldInfo& f : ctx.fields.fields()) {
        const int minutes = get(t.minutes, f.code);
        const double days = f.code < int(t.days.size()) ? t.days[f.code] : 0;
        const double fieldRate = f.workArea == 1 ? rate : overtimeRate;
        // The surcharge is a percentage on top of the rate. Example: 600 minutes at a rate of 2
        // with a 50 surcharge gives 600 × 3 = 1800. Work area 1 uses the salary rate, and every
        // other work area uses the overtime rate.
        double amount = minutes * (fieldRate + fieldRate * f.surcharge / 100);
        if (ctx.fields.isNormal(f.code)) {
            row.normalMinutes += minutes;
            row.normalDays += days;
            normalAmount += amount;
        } else if (ctx.fields.isOvertime(f.code)) {
            row.overtimeMinutes += minutes;
            overtimeAmount += amount;
        } else if (f.kind.trimmed() == "B") {
            amount = negated(amount);
        }
        row.fieldMinutes.push_back(minutes);
        row.fieldDays.push_back(days);
        row.fieldAmounts.push_back(amount);
    }
    // Only the normal and overtime totals are rounded. Per-field amounts stay unrounded.
    row.normalAmount =
        RoundAmount(ctx.rounding.amountDirection, normalAmount, ctx.rounding.amountStep);
    row.overtimeAmount =
        RoundAmount(ctx.rounding.amountDirection, overtimeAmount, ctx.rounding.amountStep);

    row.absence = t.absence;
    row.absencePenalty = t.absencePenalty;
    row.late = t.late;
    row.latePenalty = t.latePenalty;
    row.early = t.early;
    row.earlyPenalty = t.earlyPenalty;
    row.missing = t.missing;
    row.missingPenalty = t.missingPenalty;
    row.absenceAmount = negated(t.absence * rate);
    row.absencePenaltyAmount = negated(t.absencePenalty * rate);
    row.lateAmount = negated(t.late * rate);
    row.latePenaltyAmount = negated(t.latePenalty * rate);
    row.earlyAmount = negated(t.early * rate);
    row.earlyPenaltyAmount = negated(t.earlyPenalty * rate);
    row.missingAmount = negated(t.missing * rate);
    row.missingPenaltyAmount = negated(t.missingPenalty * rate);
    row.absentDays = t.absentDays;
    row.lateDays = t.lateDays;
    row.earlyDays = t.earlyDays;
    row.missingDays = t.missingDays;

    addExtras(in.extras, row);
    // Transport and meal are daily amounts, multiplied by the clocked days.
    row.transport = in.transport * t.clockedDays;
    row.meal = in.meal * t.clockedDays;
    row.paidNormal = in.paidNormal;
    row.paidOvertime = in.paidOvertime;
    row.insuredDays = t.insuredDays;
    // Missing, late and early minutes added together, stored in TOPEKS.
    row.shortfall = t.missing + t.late + t.early;
    return row;
}

} // namespace timesheet
