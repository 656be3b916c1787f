#include "rules/WorkGroups.h"

#include "rules/CodeLookup.h"

#include <algorithm>

namespace rules {

QStringList WorkGroup::namedVariants() const {
    QStringList names;
    for (const ShiftVariant& v : variants)
        if (!v.name.trimmed().isEmpty())
            names << v.name;
    return names;
}

int ShiftVariantOf(const WorkGroup& group, int minute) {
    bool laterVariantNamed = false;
    for (int i = 1; i < kShiftVariantCount; ++i)
        laterVariantNamed |= !group.variants[i].name.trimmed().isEmpty();
    if (!laterVariantNamed)
        return 1;
    for (int i = 0; i < kShiftVariantCount; ++i) {
        const ShiftVariant& v = group.variants[i];
        if (v.name.trimmed().isEmpty())
            continue;
        const bool sameDay = v.windowStart <= minute && minute <= v.windowEnd;
        const bool pastMidnight = v.windowStart <= minute + 1440 && minute + 1440 <= v.windowEnd;
        if (sameDay || pastMidnight)
            return i + 1;
    }
    return 0;
}

namespace {

bool isBlank(QChar c) {
    return c == '_' || c == ' ';
}

// A two-character part of the mask. A blank first character leaves the second alone; a blank
// second character makes the first one the tens ("8_" reads 80), as the editor always did.
int maskPart(const QString& part) {
    const QChar first = part.size() > 0 ? part[0] : QChar('_');
    const QChar second = part.size() > 1 ? part[1] : QChar('_');
    if (isBlank(first) && isBlank(second))
        return 0;
    if (isBlank(first))
        return second.digitValue();
    if (isBlank(second))
        return first.digitValue() * 10;
    return first.digitValue() * 10 + second.digitValue();
}

} // namespace

int ParseWindowTime(const QString& maskText) {
    if (std::all_of(maskText.begin(), maskText.end(),
                    [](QChar c) { return c == ':' || isBlank(c); }))
        return -1;
    return maskPart(maskText.mid(0, 2)) * 60 + maskPart(maskText.mid(3, 2));
}

int StoredWindowEnd(int start, int end) {
    return end < start ? end + 1440 : end;
}

namespace {

WorkGroup groupFrom(const db::Rows& r, int i) {
    WorkGroup g;
    g.code = IntOf(r, i, "KOD");
    g.name = TextOf(r, i, "AD");
    for (int v = 0; v < kShiftVariantCount; ++v) {
        const QString n = QString::number(v + 1);
        g.variants[v].name = TextOf(r, i, "VAD" + n);
        const QVariant start = r.value(i, "BASSAAT" + n);
        const QVariant end = r.value(i, "BITSAAT" + n);
        g.variants[v].windowStart = start.isNull() ? -1 : start.toInt();
        g.variants[v].windowEnd = end.isNull() ? -1 : end.toInt();
        g.variants[v].dayTurn = IntOf(r, i, "GDSAAT" + n);
    }
    g.periodMinutes = IntOf(r, i, "TSAAT");
    g.dailyMinutes = IntOf(r, i, "GSAAT");
    g.terminalCode = TextOf(r, i, "MKOD");
    return g;
}

// Values in the column order of kGroupColumns, after KOD.
db::Params groupValues(const WorkGroup& g) {
    db::Params p{g.name};
    for (const ShiftVariant& v : g.variants)
        p << v.name;
    for (const ShiftVariant& v : g.variants)
        p << v.windowStart;
    for (const ShiftVariant& v : g.variants)
        p << v.windowEnd;
    p << g.periodMinutes << g.dailyMinutes;
    for (const ShiftVariant& v : g.variants)
        p << v.dayTurn;
    p << g.terminalCode.trimmed();
    return p;
}

const QStringList kGroupColumns = {
    "AD",       "VAD1",     "VAD2",     "VAD3",     "VAD4",     "VAD5",     "BASSAAT1", "BASSAAT2",
    "BASSAAT3", "BASSAAT4", "BASSAAT5", "BITSAAT1", "BITSAAT2", "BITSAAT3", "BITSAAT4", "BITSAAT5",
    "TSAAT",    "GSAAT",    "GDSAAT1",  "GDSAAT2",  "GDSAAT3",  "GDSAAT4",  "GDSAAT5",  "MKOD"};

} // namespace

std::vector<WorkGroup> WorkGroups::read(const QString& where, const db::Params& params) {
    const db::Rows r = dm.select("select * from grup " + where + " order by kod", params);
    std::vector<WorkGroup> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back(groupFrom(r, i));
    return out;
}

std::vector<WorkGroup> WorkGroups::list() {
    return read({}, {});
}

std::optional<WorkGroup> WorkGroups::load(int code) {
    std::vector<WorkGroup> g = read("where kod = ?", {code});
    return g.empty() ? std::nullopt : std::optional<WorkGroup>(g.front());
}

std::optional<WorkGroup> WorkGroups::byName(const QString& name) {
    std::vector<WorkGroup> g = read("where ad = ?", {name});
    return g.empty() ? std::nullopt : std::optional<WorkGroup>(g.front());
}

bool WorkGroups::nameTaken(const QString& name, const std::optional<QString>& exceptName) {
    return NameTaken(dm, "GRUP", name, exceptName);
}

int WorkGroups::add(const WorkGroup& g) {
    db::Transaction tr = dm.begin();
    const int code = NextCode(tr, "GRUP");
    QStringList marks(kGroupColumns.size() + 1, "?");
    tr.exec("insert into grup (KOD," + kGroupColumns.join(',') + ") values (" + marks.join(',') +
                ")",
            db::Params{code} + groupValues(g));
    tr.commit();
    return code;
}

void WorkGroups::change(const WorkGroup& g) {
    dm.exec("update grup set " + kGroupColumns.join(" = ?, ") + " = ? where kod = ?",
            groupValues(g) << g.code);
}

void WorkGroups::remove(int code) {
    db::Transaction tr = dm.begin();
    tr.exec("delete from grup where kod = ?", {code});
    tr.exec("delete from plana where gkod = ?", {code});
    tr.exec("delete from plang where gkod = ?", {code});
    tr.exec("update kimlik set grup = null where grup = ?", {code});
    tr.commit();
}

void WorkGroups::removeAll() {
    db::Transaction tr = dm.begin();
    tr.exec("delete from grup");
    tr.exec("delete from plana");
    tr.exec("delete from plang");
    tr.exec("update kimlik set grup = null");
    tr.commit();
}

} // namespace rules
