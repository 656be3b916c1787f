#include "gatrova/engine/Reports.h"

#include "reports/ReportEngine.h"
#include "reports/TemplateFile.h"
#include "reports/ValueFormat.h"

namespace gatrova {

namespace {

const char* const kGroupingColumns[] = {"",         "firma.ad",  "bolum.ad", "gorev.ad",
                                        "durum.ad", "servis.ad", "grup.ad"};

void addPerson(reports::ReportInput& input, TDmod& dm, const QString& card, const QDate& from,
               const QDate& to) {
    input.lookups["KIMLIK"] = dm.select("select * from kimlik where pkno = ?", {card});
    input.variables["ARALIK"] = reports::RangeText(from, to);
}

} // namespace

reports::ReportInput PersonPeriodsReport(TDmod& dm, const QString& card, const QDate& from,
                                         const QDate& to) {
    reports::ReportInput input;
    input.rows = dm.select("select * from extgc where pkno = ? and girtar >= ? and girtar <= ? "
                           "order by girtar, girdak, ciktar, cikdak",
                           {card, from, to});
    addPerson(input, dm, card, from, to);
    return input;
}

reports::ReportInput PersonResultsReport(TDmod& dm, const QString& card, const QDate& from,
                                         const QDate& to) {
    reports::ReportInput input;
    input.rows = dm.select(
        "select * from exthesap where pkno = ? and tarih >= ? and tarih <= ? order by tarih",
        {card, from, to});
    addPerson(input, dm, card, from, to);
    return input;
}

const QStringList& ResultTypeNames() {
    static const QStringList names = {"Genel", "Süreyi Aşanlar", "Süreyi Aşmayanlar"};
    return names;
}

const QStringList& GroupingNames() {
    static const QStringList names = {"", "Firma", "Bölüm", "Görev", "Durum", "Servis", "Grup"};
    return names;
}

reports::ReportInput GeneralReport(TDmod& dm, const GeneralReportRequest& r) {
    const int g = r.grouping >= 0 && r.grouping < GroupingNames().size() ? r.grouping : 0;
    const QString column = kGroupingColumns[g];
    const QString grouped = column.isEmpty() ? QString() : column + ", ";
    db::Params params = {r.from, r.to};
    QString sql = "select " + grouped +
                  "exthesap.pkno, kimlik.ad as perad, kimlik.soyad, sum(exthesap.kulsurdak) as "
                  "kulsur, sum(exthesap.kessurdak) as kessur, sum(exthesap.ucret) as kesucret "
                  "from exthesap left join kimlik on exthesap.pkno = kimlik.pkno "
                  "left join grup on kimlik.grup = grup.kod "
                  "left join bolum on kimlik.bolum = bolum.kod "
                  "left join gorev on kimlik.gorev = gorev.kod "
                  "left join durum on kimlik.durum = durum.kod "
                  "left join servis on kimlik.servis = servis.kod "
                  "left join firma on kimlik.sirket = firma.kod "
                  "where exthesap.tarih >= ? and exthesap.tarih <= ?";
    if (r.type == ResultType::OverAllowance)
        sql += " and exthesap.kessurdak > 0";
    else if (r.type == ResultType::WithinAllowance)
        sql += " and exthesap.kessurdak <= 0";
    sql += r.filter.condition(params);
    sql += r.cards.condition(params);
    sql += " group by " + grouped + "exthesap.pkno, kimlik.ad, kimlik.soyad";
    sql += " order by " + grouped + "exthesap.pkno";
    reports::ReportInput input;
    input.rows = dm.select(sql, params);
    input.variables["GRUPLAMA"] = GroupingNames().at(g);
    input.variables["ARALIK"] = reports::RangeText(r.from, r.to);
    return input;
}

QString GeneralReportTemplate(const GeneralReportRequest& r) {
    return r.grouping > 0 ? "HesapSonucGrup.frf" : "HesapSonuc.frf";
}

reports::PreparedReport PrepareTemplate(const QString& file, const reports::ReportInput& input) {
    return reports::PrepareReport(reports::LoadTemplate(file), input);
}

} // namespace gatrova
