#include "gatrova/engine/GroupSettings.h"

#include "gatrova/engine/Clock.h"

namespace gatrova {

const QStringList& LimitTypeNames() {
    static const QStringList names = {"Günlük Toplam Süre Sınırlaması", "Tekil Giriş Sınırlaması"};
    return names;
}

const QStringList& WageChoiceNames() {
    static const QStringList names = {"Normal Saat Ücreti", "Fazla Mesai Saat Ücreti",
                                      "Sabit Ücret"};
    return names;
}

QString BreakWindow::startText() const {
    return MinutesToClock(start);
}

QString BreakWindow::endText() const {
    return MinutesToClock(end);
}

QString CheckBreak(const QString& name, const QString& startEdit, const QString& endEdit) {
    if (name.trimmed().isEmpty())
        return "Mola adı alanını boş bırakamazsınız. Lütfen mola adını giriniz.";
    if (startEdit == kNoTime || endEdit == kNoTime)
        return "Başlangıç ve bitiş saatlerini boş bırakamazsınız. Lütfen başlangıç ve bitiş "
               "saatlerini giriniz.";
    if (ClockToMinutes(endEdit) < ClockToMinutes(startEdit))
        return "Başlangıç saati bitiş saatinden büyük olamaz. Lütfen başlangıç ve bitiş "
               "saatlerini kontrol ediniz.";
    return QString();
}

GroupParameters ParametersFromRow(const db::Rows& rows, int r, int group) {
    GroupParameters p;
    p.group = group;
    p.limitType = rows.value(r, "SINTIP").toInt();
    p.kind = rows.value(r, "ALAN").toInt();
    p.wageChoice = rows.value(r, "CARPAN").toInt();
    p.allowance = rows.value(r, "SURADT").toInt();
    p.fixedWage = rows.value(r, "STDUCRET").isNull() ? -1.0 : rows.value(r, "STDUCRET").toDouble();
    return p;
}

std::vector<GroupRow> GroupSettings::groups() const {
    const db::Rows rows = dm.select(
        "select grup.kod, grup.ad, extprm.grupid, extprm.sintip, extprm.alan, extprm.carpan, "
        "extprm.suradt, extprm.stducret from grup left join extprm on grup.kod = "
        "extprm.grupid order by grup.ad, grup.kod");
    std::vector<GroupRow> result;
    for (int r = 0; r < rows.size(); ++r) {
        GroupRow g;
        g.code = rows.value(r, "KOD").toInt();
        g.name = rows.value(r, "AD").toString();
        g.hasParameters = !rows.value(r, "GRUPID").isNull();
        g.parameters = g.hasParameters ? ParametersFromRow(rows, r, g.code) : GroupParameters{};
        g.parameters.group = g.code;
        result.push_back(g);
    }
    return result;
}

GroupParameters GroupSettings::parameters(int group) const {
    const db::Rows rows = dm.select("select * from extprm where grupid = ?", {group});
    if (rows.empty()) {
        GroupParameters p;
        p.group = group;
        return p;
    }
    return ParametersFromRow(rows, 0, group);
}

void GroupSettings::saveParameters(const GroupParameters& p) {
    db::Transaction tr = dm.begin();
    tr.exec("delete from extprm where grupid = ?", {p.group});
    tr.exec("insert into extprm (grupid, sintip, alan, carpan, suradt, stducret) values (?, ?, "
            "?, ?, ?, ?)",
            {p.group, p.limitType, p.kind, p.wageChoice, p.allowance,
             p.wageChoice == FixedWage ? p.fixedWage : -1.0});
    tr.commit();
}

db::Rows GroupSettings::deductionKinds() const {
    return dm.select("select kod, tur from avtur order by kod");
}

std::vector<BreakWindow> GroupSettings::breaks(int group) const {
    const db::Rows rows = dm.select(
        "select * from extmola where grupid = ? order by basdak, bitdak, molaid", {group});
    std::vector<BreakWindow> result;
    for (int r = 0; r < rows.size(); ++r) {
        BreakWindow b;
        b.id = rows.value(r, "MOLAID").toInt();
        b.group = rows.value(r, "GRUPID").toInt();
        b.name = rows.value(r, "MOLAAD").toString();
        b.start = rows.value(r, "BASDAK").toInt();
        b.end = rows.value(r, "BITDAK").toInt();
        result.push_back(b);
    }
    return result;
}

void GroupSettings::addBreak(int group, const QString& name, const QString& startEdit,
                             const QString& endEdit) {
    const int start = ClockToMinutes(startEdit);
    const int end = ClockToMinutes(endEdit);
    dm.exec("insert into extmola (grupid, molaad, bassaat, basdak, bitsaat, bitdak) values "
            "(?, ?, ?, ?, ?, ?)",
            {group, name, MinutesToClock(start), start, MinutesToClock(end), end});
}

void GroupSettings::changeBreak(int id, const QString& name, const QString& startEdit,
                                const QString& endEdit) {
    const int start = ClockToMinutes(startEdit);
    const int end = ClockToMinutes(endEdit);
    dm.exec("update extmola set molaad = ?, bassaat = ?, basdak = ?, bitsaat = ?, bitdak = ? "
            "where molaid = ?",
            {name, MinutesToClock(start), start, MinutesToClock(end), end, id});
}

void GroupSettings::removeBreak(int id) {
    dm.exec("delete from extmola where molaid = ?", {id});
}

void GroupSettings::removeGroupBreaks(int group) {
    dm.exec("delete from extmola where grupid = ?", {group});
}

} // namespace gatrova
