/*
 * Holds the rules that re-map clock times (table SAATYUV) and the function that applies them, plus
 * the single-row settings for rounding (YUVARLA) and penalty routing (GCEZA). The re-mapping reads
 * the rules in source order and returns on the first match. The order of inSourceOrder therefore
 * decides which of two overlapping rules wins.
 */
#include "rules/Rounding.h"

#include "common/Conversion.h"
#include "rules/CodeLookup.h"

namespace rules {

int RemapClockTime(const std::vector<RemapRule>& rules, int t, const QString& kind) {
    for (const RemapRule& r : rules) {
        // The kind must equal the rule's kind exactly.
        if (r.kind != kind || t < r.sourceStart || t > r.sourceEnd)
            continue;
        const int width = r.targetEnd - r.targetStart;
        // The remainder is taken of t itself, not of its offset in the source range. Example:
        // source 470 to 490, target 480 to 495, t 475: width 15, 475 mod 15 is 10, result 490.
        return width > 0 ? r.targetStart + t % width : r.targetStart;
    }
    return t;
}

int RemapClockTime(TDmod& dm, int t, const QString& kind) {
    // Reads the rules from the database on every call.
    return RemapClockTime(RemapRules(dm).inSourceOrder(), t, kind);
}

std::vector<RemapRule> RemapRules::read(const QString& order) {
    // order is inserted as text; only the two fixed orders below pass it.
    const db::Rows r = dm.select("select * from saatyuv order by " + order);
    std::vector<RemapRule> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back({IntOf(r, i, "KOD"), IntOf(r, i, "DAKBAS"), IntOf(r, i, "DAKBIT"),
                       IntOf(r, i, "DEGBASDAK"), IntOf(r, i, "DEGBITDAK"), TextOf(r, i, "TUR")});
    return out;
}

std::vector<RemapRule> RemapRules::list() {
    return read("kod, dakbas, dakbit");
}

std::vector<RemapRule> RemapRules::inSourceOrder() {
    return read("dakbas, dakbit");
}

namespace {

// The texts are always the normalised form of the minutes.
db::Params ruleValues(const RemapRule& r) {
    return {MinutesToClockText(r.sourceStart),
            r.sourceStart,
            MinutesToClockText(r.sourceEnd),
            r.sourceEnd,
            MinutesToClockText(r.targetStart),
            r.targetStart,
            MinutesToClockText(r.targetEnd),
            r.targetEnd,
            r.kind};
}

} // namespace

int RemapRules::add(const RemapRule& rule) {
    db::Transaction tr = dm.begin();
    const QVariant largest = tr.scalar("select max(kod) from saatyuv");
    // The same rule as NextCode: the largest code plus one, 1 for an empty table, read in the
    // insert's transaction.
    const int code = (largest.isNull() ? 0 : largest.toInt()) + 1;
    tr.exec("insert into saatyuv (kod, saatbas, dakbas, saatbit, dakbit, degbassaat, degbasdak, "
            "degbitsaat, degbitdak, tur) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            db::Params{code} + ruleValues(rule));
    tr.commit();
    return code;
}

void RemapRules::change(const RemapRule& rule) {
    dm.exec("update saatyuv set saatbas = ?, dakbas = ?, saatbit = ?, dakbit = ?, degbassaat = ?, "
            "degbasdak = ?, degbitsaat = ?, degbitdak = ?, tur = ? where kod = ?",
            ruleValues(rule) << rule.code);
}

void RemapRules::remove(int code) {
    dm.exec("delete from saatyuv where kod = ?", {code});
}

void RemapRules::removeAll() {
    dm.exec("delete from saatyuv");
}

RoundingSettings LoadRounding(TDmod& dm) {
    const db::Rows r = dm.select("select * from yuvarla");
    RoundingSettings s;
    // Without a row every setting keeps its default.
    if (r.empty())
        return s;
    s.minuteStep = IntOf(r, 0, "SAAT");
    // Any direction other than "-" is read as "+".
    s.minuteDirection = TextOf(r, 0, "SYON").trimmed() == "-" ? "-" : "+";
    s.amountStep = r.value(0, "UCRET").toDouble();
    s.amountDirection = TextOf(r, 0, "UYON").trimmed() == "-" ? "-" : "+";
    return s;
}

void SaveRounding(TDmod& dm, const RoundingSettings& s) {
    // A negative minute step becomes 1 as well, while only an amount step of exactly 0 is
    // replaced.
    const int minuteStep = s.minuteStep > 0 ? s.minuteStep : 1;
    const double amountStep = s.amountStep != 0 ? s.amountStep : 0.01;
    // The update has no where clause and writes every row. It inserts none, so with an empty table
    // nothing is stored.
    dm.exec("update yuvarla set ucret = ?, saat = ?, uyon = ?, syon = ?",
            {amountStep, minuteStep, s.amountDirection, s.minuteDirection});
}

PenaltyRouting LoadPenaltyRouting(TDmod& dm) {
    const db::Rows r = dm.select("select * from gceza");
    if (r.empty())
        return {};
    return {IntOf(r, 0, "KESAL1"), IntOf(r, 0, "KESAL2"), IntOf(r, 0, "KESAL3"),
            IntOf(r, 0, "DEVKESAL"), IntOf(r, 0, "EKAL")};
}

void SavePenaltyRouting(TDmod& dm, const PenaltyRouting& p) {
    db::Transaction tr = dm.begin();
    // Deleting before inserting keeps the table at one row however many it held.
    tr.exec("delete from gceza");
    tr.exec("insert into gceza (kesal1, kesal2, kesal3, devkesal, ekal) values (?, ?, ?, ?, ?)",
            {p.penaltyField1, p.penaltyField2, p.penaltyField3, p.absenceField, p.collectField});
    tr.commit();
}

} // namespace rules
