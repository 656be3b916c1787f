#include "rules/RuleSets.h"

#include "rules/CodeLookup.h"

#include <QStringList>

namespace rules {

namespace {

constexpr int kDay = 1440;

int onDayScale(int t, int dayTurn) {
    return t < dayTurn ? t + kDay : t;
}

int endAfter(int end, int start) {
    return end < start ? end + kDay : end;
}

} // namespace

RuleSet DayScaleRuleSet(const RuleSet& entered) {
    RuleSet s = entered;
    const int g = entered.dayTurn;
    for (int* t : {&s.officialStart, &s.entryLateLimit, &s.entryEarlyLimit, &s.officialEnd,
                   &s.exitEarlyLimit, &s.exitLateLimit})
        *t = onDayScale(*t, g);
    for (Band& b : s.bands) {
        b.start = onDayScale(b.start, g);
        b.end = endAfter(b.end, b.start);
    }
    for (Break& b : s.breaks) {
        b.start = onDayScale(b.start, g);
        b.end = endAfter(b.end, b.start);
    }
    if (g >= s.dayEnd)
        s.dayEnd += kDay;
    return s;
}

bool HasWorkBandInFirstFour(const RuleSet& r) {
    for (int i = 0; i < 4; ++i)
        if (r.bands[i].used())
            return true;
    return false;
}

namespace {

QString n(int i) {
    return QString::number(i + 1);
}

QStringList columns() {
    QStringList c{"KOD", "AD", "IGIRISS", "GGTOL", "EGTOL", "DCIKISS", "ECTOL", "GCTOL"};
    for (int i = 0; i < kBandCount; ++i)
        c << "CSEBA" + n(i) << "BASLAMAS" + n(i) << "BITISS" + n(i) << "MINSURE" + n(i)
          << "MAKSURE" + n(i);
    c << "SSKBA"
      << "SSKSURE";
    for (int i = 0; i < kBreakCount; ++i)
        c << "MAD" + n(i) << "MBAS" + n(i) << "MBIT" + n(i);
    c << "GDSAAT"
      << "ERCEZA"
      << "GECCEZA"
      << "EKSIKCEZA"
      << "DEVAMSIZLIK"
      << "DEVCEZA"
      << "HESTUR"
      << "GUNBIT"
      << "GUNKAY";
    return c;
}

QString flag(bool on) {
    return on ? "-1" : "0";
}

// An unused band or break is stored as nulls.
db::Params values(const RuleSet& r) {
    db::Params p{
        r.code,        r.name,           r.officialStart, r.entryLateLimit, r.entryEarlyLimit,
        r.officialEnd, r.exitEarlyLimit, r.exitLateLimit};
    for (const Band& b : r.bands) {
        if (b.used())
            p << b.field << b.start << b.end << b.minimum << b.maximum;
        else
            p << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
    }
    p << r.fullDayField << r.fullDayThreshold;
    for (const Break& b : r.breaks) {
        if (b.used())
            p << b.name << b.start << b.end;
        else
            p << QVariant() << QVariant() << QVariant();
    }
    p << r.dayTurn << r.earlyLeavePercent << r.latePercent << r.missingPercent << r.requiredMinutes
      << r.absencePenalty << flag(r.normalWorkFirst) << r.dayEnd << flag(r.countToNextDay);
    return p;
}

RuleSet ruleSetFrom(const db::Rows& r, int i) {
    RuleSet s;
    s.code = IntOf(r, i, "KOD");
    s.name = TextOf(r, i, "AD");
    s.officialStart = IntOf(r, i, "IGIRISS");
    s.entryLateLimit = IntOf(r, i, "GGTOL");
    s.entryEarlyLimit = IntOf(r, i, "EGTOL");
    s.officialEnd = IntOf(r, i, "DCIKISS");
    s.exitEarlyLimit = IntOf(r, i, "ECTOL");
    s.exitLateLimit = IntOf(r, i, "GCTOL");
    for (int b = 0; b < kBandCount; ++b)
        s.bands[b] = {IntOf(r, i, "CSEBA" + n(b)), IntOf(r, i, "BASLAMAS" + n(b)),
                      IntOf(r, i, "BITISS" + n(b)), IntOf(r, i, "MINSURE" + n(b)),
                      IntOf(r, i, "MAKSURE" + n(b))};
    for (int b = 0; b < kBreakCount; ++b)
        s.breaks[b] = {TextOf(r, i, "MAD" + n(b)), IntOf(r, i, "MBAS" + n(b)),
                       IntOf(r, i, "MBIT" + n(b))};
    s.fullDayField = IntOf(r, i, "SSKBA");
    s.fullDayThreshold = IntOf(r, i, "SSKSURE");
    s.requiredMinutes = IntOf(r, i, "DEVAMSIZLIK");
    s.absencePenalty = IntOf(r, i, "DEVCEZA");
    s.latePercent = IntOf(r, i, "GECCEZA");
    s.earlyLeavePercent = IntOf(r, i, "ERCEZA");
    s.missingPercent = IntOf(r, i, "EKSIKCEZA");
    s.normalWorkFirst = TextOf(r, i, "HESTUR").trimmed() == "-1";
    s.dayTurn = IntOf(r, i, "GDSAAT");
    s.dayEnd = IntOf(r, i, "GUNBIT");
    s.countToNextDay = TextOf(r, i, "GUNKAY").trimmed() == "-1";
    return s;
}

void insert(db::Transaction& tr, const RuleSet& r) {
    const QStringList c = columns();
    tr.exec("insert into puanbilgi (" + c.join(',') + ") values (" +
                QStringList(c.size(), "?").join(',') + ")",
            values(r));
}

} // namespace

std::vector<RuleSet> RuleSets::list() {
    const db::Rows r = dm.select("select * from puanbilgi order by kod");
    std::vector<RuleSet> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back(ruleSetFrom(r, i));
    return out;
}

std::optional<RuleSet> RuleSets::load(int code) {
    const db::Rows r = dm.select("select * from puanbilgi where kod = ?", {code});
    if (r.empty())
        return std::nullopt;
    return ruleSetFrom(r, 0);
}

bool RuleSets::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, "PUANBILGI", name, exceptName);
}

int RuleSets::add(const RuleSet& ruleSet) {
    db::Transaction tr = dm.begin();
    RuleSet r = ruleSet;
    r.code = NextCode(tr, "PUANBILGI");
    insert(tr, r);
    tr.commit();
    return r.code;
}

void RuleSets::change(const RuleSet& ruleSet) {
    db::Transaction tr = dm.begin();
    tr.exec("delete from puanbilgi where kod = ?", {ruleSet.code});
    insert(tr, ruleSet);
    tr.commit();
}

void RuleSets::remove(int code) {
    dm.exec("delete from puanbilgi where kod = ?", {code});
}

void RuleSets::removeAll() {
    dm.exec("delete from puanbilgi");
}

} // namespace rules
