/*
 * Turns one employee's clock records, leaves and plans into one timesheet row per day. The free
 * functions place pairs, leaves and lone clocks on a day scale that runs from the rule set's
 * dayTurn to dayEnd, where a time on the neighbouring date is shifted by kDayMinutes. For each
 * day, DayComputation resets its DayState and chooses a rule set. It then sends every record
 * through placeRecord, placePair and AddBandMinutes, and endOfDay finishes the day into out.
 * Because the state is reset around each day, one DayComputation can serve consecutive days.
 */
#include "timesheet/DailyRules.h"

#include "common/Conversion.h"

#include <algorithm>

namespace timesheet {

// Builds a lookup of field kind by code, sized largest code plus one. For example, codes 1, 3 and
// 7 give 8 slots. A code of zero or below gets no slot, and a blank kind is stored as a space.
FieldCatalog::FieldCatalog(std::vector<FieldInfo> inCodeOrder) : list(std::move(inCodeOrder)) {
    int largest = 0;
    for (const FieldInfo& f : list)
        largest = std::max(largest, f.code);
    kindByCode.assign(largest + 1, ' ');
    for (const FieldInfo& f : list)
        if (f.code > 0)
            kindByCode[f.code] =
                f.kind.trimmed().isEmpty() ? ' ' : f.kind.trimmed().at(0).toLatin1();
}

// Codes out of range give a space, so they count as neither normal nor overtime.
char FieldCatalog::kindOf(int code) const {
    return code > 0 && code < int(kindByCode.size()) ? kindByCode[code] : ' ';
}

// offset is the number of days from d to the entry date. A pair spanning one day may start from
// d-2 to d+1, and a same-day pair from d-1 to d+1. Any other span, including a negative one,
// rejects the record.
bool RecordMayBelongTo(const ClockRecord& r, const QDate& d) {
    const QDate& g = r.entryDate;
    const QDate& c = r.exitDate;
    if (g.isValid() && c.isValid()) {
        const qint64 offset = d.daysTo(g);
        const qint64 span = g.daysTo(c);
        return (offset >= -2 && offset <= 1 && span == 1) ||
               (offset >= -1 && offset <= 1 && span == 0);
    }
    if (g.isValid())
        return std::abs(d.daysTo(g)) <= 1;
    return c.isValid() && std::abs(d.daysTo(c)) <= 1;
}

// Without countToNextDay, the scale is anchored on d and times of the next date get +1440. Example
// with turn 360 and end 1800: a pair from 22:00 on d to 06:00 on d+1 gives e=1320 and
// x=360+1440=1800. It is placed at [1320, 1800], which is 480 minutes. With countToNextDay, the
// scale is anchored on the previous date, and times dated d are shifted instead.
Placement PlacePairInDay(const rules::RuleSet& rs, const QDate& entryDate, int e,
                         const QDate& exitDate, int x, const QDate& d) {
    const int turn = rs.dayTurn;
    const int end = rs.dayEnd;
    if (!rs.countToNextDay) {
        if (entryDate < d) {
            if (exitDate == d && x > turn)
                return {true, turn, x};
            return {};
        }
        if (entryDate == d) {
            if (exitDate == d)
                return e <= end && x > turn ? Placement{true, std::max(e, turn), std::min(x, end)}
                                            : Placement{};
            return e <= end ? Placement{true, std::max(e, turn), std::min(x + kDayMinutes, end)}
                            : Placement{};
        }
        // Here the entry falls after d. The pair counts only if its shifted entry still lies
        // before dayEnd.
        return e + kDayMinutes < end
                   ? Placement{true, e + kDayMinutes, std::min(x + kDayMinutes, end)}
                   : Placement{};
    }
    if (entryDate < d) {
        if (exitDate < d)
            return x > turn ? Placement{true, std::max(e, turn), x} : Placement{};
        return {true, std::max(e, turn), std::min(x + kDayMinutes, end)};
    }
    if (entryDate == d && e + kDayMinutes < end) {
        if (exitDate == d)
            return {true, e + kDayMinutes, std::min(x + kDayMinutes, end)};
        return {true, e + kDayMinutes, end};
    }
    return {};
}

// An automatic-exit leave ends at the official end time. The leave carries one date, so its start
// and end are shifted together, following the same anchoring as PlacePairInDay.
Placement PlaceLeaveInDay(const rules::RuleSet& rs, const LeaveRow& leave, const QDate& d) {
    const int s = leave.start;
    const int t = leave.automaticExit ? rs.officialEnd : leave.end;
    const int turn = rs.dayTurn;
    const int end = rs.dayEnd;
    const QDate& l = leave.date;
    if (!rs.countToNextDay) {
        if (l == d && s < end && t > turn)
            return {true, std::max(s, turn), std::min(t, end)};
        if (l > d && s + kDayMinutes < end)
            return {true, std::max(s + kDayMinutes, turn), std::min(t + kDayMinutes, end)};
        return {};
    }
    if (l < d && t > turn)
        return {true, std::max(s, turn), t};
    if (l == d && s < turn)
        return {true, s + kDayMinutes, std::min(t + kDayMinutes, end)};
    return {};
}

// A clock dated other than d is moved a day along the scale. It counts only when it lies strictly
// between dayTurn and dayEnd. Example with turn 360 and end 1800: an exit at 02:00 on d+1 sits at
// 1560 and counts.
bool SingleClockInDay(const rules::RuleSet& rs, const QDate& date, int m, const QDate& d) {
    const int onScale = date == d ? m : m + kDayMinutes;
    return rs.dayTurn < onScale && onScale < rs.dayEnd;
}

// Gives the length shared by [a, b] and [c, f], or 0 when they are disjoint or only touch.
// Example: (480, 1020) and (720, 780) give 60.
int OverlapMinutes(int a, int b, int c, int f) {
    return a < f && b > c ? std::min(b, f) - std::max(a, c) : 0;
}

int NetMinutes(const rules::RuleSet& rs, int p, int q) {
    int n = q - p;
    for (const rules::Break& b : rs.breaks)
        if (b.used())
            n -= OverlapMinutes(p, q, b.start, b.end);
    return n;
}

namespace {

// 0 stands for no plan on that date.
int firstCode(const std::map<QDate, int>& byDate, const QDate& d) {
    const auto it = byDate.find(d);
    return it == byDate.end() ? 0 : it->second;
}

} // namespace

// A personal plan wins and ignores the shift variant. Otherwise the group plan for (date, variant)
// applies, and 0 means neither exists.
int EmployeePlans::ruleSetFor(const QDate& d, int variant) const {
    if (const int personal = firstCode(personalRuleSets, d))
        return personal;
    const auto it = groupRuleSets.find({d, variant});
    return it == groupRuleSets.end() ? 0 : it->second;
}

// Follows the same precedence, personal before group.
int EmployeePlans::holidayTypeFor(const QDate& d) const {
    if (const int personal = firstCode(personalHolidays, d))
        return personal;
    return firstCode(groupHolidays, d);
}

// normalBand is not cleared here, because placeRecord sets it again for every record.
void DayState::reset(int fieldSlots) {
    minutes.assign(fieldSlots, 0);
    days.assign(fieldSlots, 0);
    entryText.clear();
    exitText.clear();
    status.clear();
    department = -1;
    late = early = latePenalty = earlyPenalty = 0;
    first = true;
    attended = false;
    pairCounted = false;
}

// Codes without a payroll field have no column: their minutes go nowhere.
void DayState::credit(int field, int n) {
    if (field > 0 && field < int(minutes.size()))
        minutes[field] += n;
}

void DayState::setMinutes(int field, int n) {
    if (field > 0 && field < int(minutes.size()))
        minutes[field] = n;
}

// Out-of-range fields read as 0, so they add nothing to totals or to absence.
int DayState::minutesOf(int field) const {
    return field > 0 && field < int(minutes.size()) ? minutes[field] : 0;
}

void DayState::setDay(int field) {
    if (field > 0 && field < int(days.size()))
        days[field] = 1;
}

namespace {

// A shared empty rule set, so inForce always points at something even when no code is found.
const rules::RuleSet& noRuleSet() {
    static const rules::RuleSet none{};
    return none;
}

// Integer division truncates. For example, 25 minutes at 10 percent gives 25 + 2 = 27.
int withPercent(int n, int percent) {
    return n + n * percent / 100;
}

} // namespace

DayComputation::DayComputation(const DailyContext& context, const Employee& employee,
                               const rules::WorkGroup& group, const EmployeePlans& plans,
                               std::vector<TimesheetRow>& out)
    : ctx(context), employee(employee), group(group), plans(plans), out(out),
      inForce(&noRuleSet()) {
    st.reset(ctx.fields.slotCount());
}

// An unknown code leaves ruleSetLoaded false. placePair then records attendance but credits no
// minutes.
void DayComputation::loadRuleSet(int code) {
    const auto it = ctx.ruleSets.find(code);
    ruleSetLoaded = it != ctx.ruleSets.end();
    inForce = ruleSetLoaded ? &it->second : &noRuleSet();
}

// Decides whether late arrival and early leave are measured for the record's rule set.
bool DayComputation::hasNormalBand() const {
    for (const rules::Band& b : inForce->bands)
        if (b.used() && ctx.fields.isNormal(b.field))
            return true;
    return false;
}

void DayComputation::computeDay(const QDate& d, const std::vector<const ClockRecord*>& records,
                                const std::vector<const LeaveRow*>& leaves, const LogLine& log) {
    day = d;
    st.reset(ctx.fields.slotCount());
    // Takes its department from the first record. With no records, or a first record without
    // BOLUM, it is 0.
    st.department = records.empty() ? 0 : records.front()->department.value_or(0);

    // A full-day leave stands for the whole day; the plan's rule set of the day gives the
    // required time its absence and missing time are measured against.
    for (const LeaveRow* l : leaves) {
        // The first leave dated d with positive minutes decides the whole day. The records are
        // ignored, and the row is written against the variant-1 rule set.
        if (l->date == d && l->minutes > 0) {
            loadRuleSet(plans.ruleSetFor(d, 1));
            st.setMinutes(l->field, l->minutes);
            st.setDay(l->field);
            st.status = l->excuse;
            st.department = employee.department;
            WriteTimesheetRow();
            return;
        }
    }

    // Copies the hourly leaves within a day of d, because each band calculation and the end of the
    // day place them again.
    hourlyLeaves.clear();
    for (const LeaveRow* l : leaves)
        if (l->hourly && std::abs(d.daysTo(l->date)) <= 1)
            hourlyLeaves.push_back(*l);

    // Variant 1 gives the day's starting rule set, and each record may switch it.
    loadRuleSet(plans.ruleSetFor(d, 1));
    for (const ClockRecord* r : records)
        placeRecord(*r, log);
    endOfDay();
}

// A day yields one row: records of several departments are counted together, and the row
// carries the department of the last counted pair.
void DayComputation::placeRecord(const ClockRecord& r, const LogLine& log) {
    // The variant is judged by the entry minute, or by the exit minute when there is no entry. The
    // rule set is reloaded only when the code changes, and 0 stands for the code when nothing is
    // loaded.
    const int variant = rules::ShiftVariantOf(group, r.hasEntry() ? r.entryMinute : r.exitMinute);
    const int code = plans.ruleSetFor(day, variant);
    if (code != (ruleSetLoaded ? inForce->code : 0))
        loadRuleSet(code);
    st.normalBand = hasNormalBand();

    if (r.hasEntry() && r.hasExit()) {
        placePair(r);
    } else if (!r.hasExit()) {
        // A lone entry or a lone exit marks attendance and a missing-clock status, but no minutes.
        if (SingleClockInDay(*inForce, r.entryDate, r.entryMinute, day)) {
            if (log)
                log(employee.pkno + " " + r.entryDate.toString("dd.MM.yyyy") + " Çıkış Eksik");
            st.entryText = r.entryText;
            st.status = "Çıkış Eksik";
            st.attended = true;
        }
    } else if (SingleClockInDay(*inForce, r.exitDate, r.exitMinute, day)) {
        if (log)
            log(employee.pkno + " " + r.exitDate.toString("dd.MM.yyyy") + " Giriş Eksik");
        st.exitText = r.exitText;
        st.status = "Giriş Eksik";
        st.attended = true;
    }
}

void DayComputation::placePair(const ClockRecord& r) {
    const Placement p =
        PlacePairInDay(*inForce, r.entryDate, r.entryMinute, r.exitDate, r.exitMinute, day);
    if (!p.counts) {
        // An uncounted pair falls back to the employee's department only until some pair has
        // counted.
        if (!st.pairCounted)
            st.department = employee.department;
        return;
    }
    // The entry text comes from the first counted pair, and the exit text from the last one.
    if (st.first)
        st.entryText = r.entryText;
    st.exitText = r.exitText;
    st.department = r.department.value_or(employee.department);
    st.attended = true;
    st.pairCounted = true;
    if (!ruleSetLoaded)
        return;

    const rules::RuleSet& rs = *inForce;
    int e = p.start;
    int x = p.end;
    // Times inside the tolerance windows snap to the official times. For example, with limits
    // 465–490 and officialStart 480, an entry at 485 becomes 480, so late is 0.
    if (rs.entryEarlyLimit <= e && e <= rs.entryLateLimit)
        e = rs.officialStart;
    if (rs.exitEarlyLimit <= x && x <= rs.exitLateLimit)
        x = rs.officialEnd;
    // Late is measured only on the first pair. An early arrival makes it negative, and endOfDay
    // clears that.
    if (st.first && st.normalBand)
        st.late = e - rs.officialStart;
    // An exit before the official start counts the whole official span as leaving early.
    if (rs.officialEnd > x && st.normalBand)
        st.early = x < rs.officialStart ? rs.officialEnd - rs.officialStart : rs.officialEnd - x;
    else
        st.early = 0;
    for (int i = 0; i < rules::kBandCount; ++i)
        if (rs.bands[i].used())
            AddBandMinutes(i, e, x);
}

// Credits the part of [e, x] inside the band, less unpaid breaks and hourly leaves. The result is
// then held to the band's minimum and maximum. Example: band 480–1020 with minimum 30 and maximum
// 450, pair 480–1020, break 720–780: 540 - 60 = 480, capped to 450.
void DayComputation::AddBandMinutes(int band, int e, int x) {
    const rules::RuleSet& rs = *inForce;
    const rules::Band& b = rs.bands[band];
    if (b.start < x && b.end > e) {
        const int bs = std::max(e, b.start);
        const int be = std::min(x, b.end);
        int n = be - bs;
        for (const rules::Break& br : rs.breaks) {
            if (!br.used())
                continue;
            n -= OverlapMinutes(bs, be, br.start, br.end);
            if (st.first && st.late > 0)
                st.late -= OverlapMinutes(rs.officialStart, e, br.start, br.end);
            if (st.early > 0)
                st.early -= OverlapMinutes(x, rs.officialEnd, br.start, br.end);
        }
        for (const LeaveRow& leave : hourlyLeaves) {
            const Placement l = PlaceLeaveInDay(rs, leave, day);
            if (!l.counts)
                continue;
            if (l.end > bs && l.start < be)
                n -= NetMinutes(rs, std::max(l.start, bs), std::min(l.end, be));
            // Leave time before the band start is taken off the lateness.
            if (st.late > 0 && st.first && rs.officialStart < l.end && l.start < bs)
                st.late -= NetMinutes(rs, std::max(l.start, rs.officialStart), std::min(l.end, bs));
            if (st.early > 0 && l.end > be && rs.officialEnd > l.start)
                st.early -= NetMinutes(rs, std::max(l.start, be), std::min(l.end, rs.officialEnd));
        }
        if (n < b.minimum)
            n = 0;
        else if (n > b.maximum)
            n = b.maximum;
        st.credit(b.field, n);
    }
    // first is cleared after the first used band, even one the pair misses. Late corrections and
    // the first-pair checks therefore apply only to that call.
    st.first = false;
}

void DayComputation::CreditHourlyLeaves() {
    for (const LeaveRow& leave : hourlyLeaves) {
        const Placement l = PlaceLeaveInDay(*inForce, leave, day);
        if (!l.counts)
            continue;
        // When several leaves count, the last one sets the status.
        st.status = leave.excuse;
        st.credit(leave.field, NetMinutes(*inForce, l.start, l.end));
    }
}

void DayComputation::ApplyHoliday(int holidayType) {
    const auto it = ctx.holidayTypes.find(holidayType);
    if (it == ctx.holidayTypes.end())
        return;
    const rules::HolidayType& h = it->second;
    const QString kind = h.kind.trimmed();
    // Kind "1" replaces the whole day with the holiday. Kind "2" always adds, "3" adds only when
    // absent, and any other kind adds only when attended. Every known type sets the status.
    if (kind == "1") {
        st.reset(ctx.fields.slotCount());
        st.setMinutes(h.field, h.minutes);
        st.setDay(h.field);
        st.department = employee.department;
    } else if (kind == "2" || (kind == "3" && !st.attended) ||
               (kind != "3" && kind != "2" && st.attended)) {
        st.credit(h.field, h.minutes);
        st.setDay(h.field);
    }
    st.status = h.name;
}

// Fields shared by several bands enter the pool once and receive every share of theirs.
void DayComputation::GiveNormalFirst() {
    const rules::RuleSet& rs = *inForce;
    std::vector<int> pooled;
    int pool = 0;
    for (const rules::Band& b : rs.bands) {
        if (!b.used() || std::find(pooled.begin(), pooled.end(), b.field) != pooled.end())
            continue;
        pooled.push_back(b.field);
        pool += st.minutesOf(b.field);
        st.setMinutes(b.field, 0);
    }
    for (const rules::Band& b : rs.bands) {
        if (!b.used() || pool <= 0)
            continue;
        if (b.maximum < pool) {
            st.credit(b.field, b.maximum);
            pool -= b.maximum;
        } else {
            if (pool >= b.minimum)
                st.credit(b.field, pool);
            pool = 0;
        }
    }
    // The day is judged by the redistributed totals, so lateness and early leave no longer count.
    st.late = st.latePenalty = st.early = st.earlyPenalty = 0;
}

void DayComputation::endOfDay() {
    const rules::RuleSet& rs = *inForce;
    // Leaves and the holiday come before the penalties, so a kind "1" holiday's reset also clears
    // the lateness.
    CreditHourlyLeaves();
    ApplyHoliday(plans.holidayTypeFor(day));
    if (st.late > 0)
        st.latePenalty = withPercent(st.late, rs.latePercent);
    else
        st.late = 0;
    if (st.early > 0)
        st.earlyPenalty = withPercent(st.early, rs.earlyLeavePercent);
    else
        st.early = 0;
    if (rs.normalWorkFirst)
        GiveNormalFirst();
    // The field's day is marked only when its minutes strictly exceed the threshold.
    if (st.minutesOf(rs.fullDayField) > rs.fullDayThreshold)
        st.setDay(rs.fullDayField);
    WriteTimesheetRow();
    // Resets the state so the next day starts empty.
    st.reset(ctx.fields.slotCount());
}

void DayComputation::WriteTimesheetRow() {
    const rules::RuleSet& rs = *inForce;
    TimesheetRow row;
    row.pkno = employee.pkno;
    row.day = day;
    row.entryText = st.entryText;
    row.exitText = st.exitText;
    row.status = st.status;
    row.department = st.department;
    row.late = std::max(st.late, 0);
    row.early = std::max(st.early, 0);
    row.lateFlag = st.late > 0 ? 1 : 0;
    row.earlyFlag = st.early > 0 ? 1 : 0;
    row.latePenalty = st.latePenalty;
    row.earlyPenalty = st.earlyPenalty;

    // Each non-overtime field's minutes reduce both the required time for absence and the required
    // time for missing.
    int absence = rs.requiredMinutes;
    int missing = rs.requiredMinutes;
    for (const FieldInfo& f : ctx.fields.fields()) {
        const int minutes = st.minutesOf(f.code);
        // Overtime is rounded and written with a null day count, and it never offsets the required
        // time.
        if (ctx.fields.isOvertime(f.code)) {
            row.fieldMinutes.push_back(std::max(
                RoundMinutes(ctx.rounding.minuteDirection, minutes, ctx.rounding.minuteStep), 0));
            row.fieldDays.push_back(-1);
        } else {
            row.fieldMinutes.push_back(std::max(minutes, 0));
            row.fieldDays.push_back(f.code < int(st.days.size()) ? st.days[f.code] : 0);
            absence -= minutes;
            missing -= minutes;
        }
    }
    // Any attendance removes absence, leaving the shortfall to count as missing.
    if (st.attended)
        absence = 0;
    // Example: required 450, normal 400, late 20, attended: missing = 450 - 400 - 20 = 30. Not
    // attended with no minutes: absence 450, so missing = 450 - 450 = 0.
    missing -= st.late + st.early + absence;
    if (missing > 0) {
        row.missingFlag = 1;
        row.missingPenalty = withPercent(missing, rs.missingPercent);
    }
    if (absence > 0) {
        row.status = "Devamsız";
        row.absenceFlag = 1;
        row.absencePenalty = rs.absencePenalty + absence;
    }
    row.absence = std::max(absence, 0);
    row.missing = std::max(missing, 0);
    // A row counts as clocked when it holds any entry or exit text, even from a lone clock.
    row.clocked = !st.entryText.isEmpty() || !st.exitText.isEmpty();
    row.sskDays = st.attended ? 1 : 0;
    out.push_back(std::move(row));
}

} // namespace timesheet
