#include "payroll/Payments.h"

#include "reports/ValueFormat.h"
#include "rules/CodeLists.h"

namespace payroll {

namespace {

std::optional<PeriodRange> firstPeriod(const db::Rows& rows) {
    if (rows.empty())
        return std::nullopt;
    return PeriodRange{rows.value(0, "BASTAR").toDate(), rows.value(0, "BITTAR").toDate()};
}

QVariant wageValue(const db::Rows& wage, const QString& column) {
    return wage.empty() ? QVariant() : wage.value(0, column);
}

QString numberText(const QVariant& value) {
    return reports::DefaultText(value);
}

struct DeficiencyColumns {
    const char* caption;
    const char* days; // empty for a penalty line
    const char* time;
    const char* amount;
};

const DeficiencyColumns kDeficiencies[] = {
    {"Devamsızlık", "DEVG", "DEVS", "DEVU"},
    {"Geç Kalma", "GECG", "GECS", "GECU"},
    {"Eksik Süre", "EKG", "EKS", "EKU"},
    {"Erken Çıkma", "ERG", "ERS", "ERU"},
    {"Devamsızlık Ceza", "", "DEVCEZAS", "DEVCEZAU"},
    {"Geç Kalma Ceza", "", "GECCEZAS", "GECCEZAU"},
    {"Eksik Süre Ceza", "", "EKCEZAS", "EKCEZAU"},
    {"Erken Çıkma Ceza", "", "ERCEZAS", "ERCEZAU"},
};

QList<PaymentTotal> totalsOf(const db::Rows& w) {
    auto text = [&](const char* column) { return numberText(wageValue(w, column)); };
    auto money = [&](const char* column) { return PageAmount(wageValue(w, column)); };
    const QVariant net =
        w.empty()
            ? QVariant()
            : QVariant(wageValue(w, "NCKALAN").toDouble() + wageValue(w, "FMKALAN").toDouble());
    return {
        {"Normal Çalışma Toplamı", {text("NCSAAT"), text("NCGUN"), money("NCUCRET")}},
        {"Ek Kesinti", {money("EKKES")}},
        {"Ek Kazanç", {money("EKKAZ")}},
        {"Yol Parası", {money("YOLU")}},
        {"Yemek Parası", {money("YEMEKU")}},
        {"Devir", {money("DEVIR")}},
        {"Ödenecek ", {money("NCMAAS")}},
        {"Ödenen Maaş", {money("NCODENEN")}},
        {"Kalan Ödeme", {money("NCKALAN")}},
        {"Mesai", {text("FMSAAT"), money("FMUCRET")}},
        {"Ödenen Mesai", {money("FMODENEN")}},
        {"Kalan Mesai", {money("FMKALAN")}},
        {"Ödenecek Net Tutar", {PageAmount(net)}},
    };
}

QString carriedColumn(CarriedField field) {
    switch (field) {
    case CarriedField::NormalRemainder:
        return "NCKALAN";
    case CarriedField::TotalRemainder:
        return "NET";
    case CarriedField::OvertimeRemainder:
        break;
    }
    return "FMKALAN";
}

} // namespace

QStringList PeriodNames(TDmod& dm) {
    const db::Rows rows = dm.select("select AD from DONEM order by KOD");
    QStringList names;
    for (int r = 0; r < rows.size(); ++r)
        if (!names.contains(rows.value(r, 0).toString()))
            names << rows.value(r, 0).toString();
    return names;
}

std::optional<PeriodRange> PeriodByName(TDmod& dm, const QString& name) {
    return firstPeriod(
        dm.select("select BASTAR, BITTAR from DONEM where AD = ? order by KOD", {name}));
}

std::optional<PeriodRange> PeriodContaining(TDmod& dm, const QDate& day) {
    return firstPeriod(
        dm.select("select BASTAR, BITTAR from DONEM where BASTAR <= ? and BITTAR >= ? order by KOD",
                  {day, day}));
}

std::optional<Payment> PaymentOf(TDmod& dm, const QString& card, const PeriodRange& period) {
    const db::Rows rows = dm.select("select NODENEN, NOTARIH, FMODENEN, FMOTARIH from ODEME "
                                    "where PKNO = ? and BASTAR = ? and BITTAR = ?",
                                    {card, period.start, period.end});
    if (rows.empty())
        return std::nullopt;
    return Payment{rows.value(0, 0).toDouble(), rows.value(0, 1).toDate(),
                   rows.value(0, 2).toDouble(), rows.value(0, 3).toDate()};
}

void SavePayment(TDmod& dm, const QString& card, const PeriodRange& period,
                 const Payment& payment) {
    db::Transaction tr = dm.begin();
    const db::Params key{card, period.start, period.end};
    tr.exec("delete from ODEME where PKNO = ? and BASTAR = ? and BITTAR = ?", key);
    tr.exec("insert into ODEME (BASTAR, BITTAR, PKNO, NODENEN, NOTARIH, FMODENEN, FMOTARIH) "
            "values (?, ?, ?, ?, ?, ?, ?)",
            {period.start, period.end, card, payment.salary, payment.salaryDate, payment.overtime,
             payment.overtimeDate});
    tr.exec("update UCRETLER set NCODENEN = ?, FMODENEN = ? "
            "where PKNO = ? and BASTAR = ? and BITTAR = ?",
            {payment.salary, payment.overtime, card, period.start, period.end});
    tr.commit();
}

QString PageAmount(const QVariant& value) {
    if (value.isNull() || value.toDouble() == 0)
        return {};
    return reports::FormatNumber(value.toDouble(), "#,##0.00") + QChar(0xA0);
}

PaymentPage PaymentPageOf(TDmod& dm, const db::Rows& wage) {
    PaymentPage page;
    for (const rules::PayrollField& field : rules::PayrollFields(dm).list()) {
        const QString k = QString::number(field.code);
        PaymentLine line{field.name, {}, {}, {}};
        if (field.kind != "M")
            line.days = numberText(wageValue(wage, "GUN" + k));
        line.time = numberText(wageValue(wage, "SAAT" + k));
        line.amount = PageAmount(wageValue(wage, "UCRET" + k));
        page.lines << line;
    }
    for (const DeficiencyColumns& d : kDeficiencies)
        page.lines << PaymentLine{d.caption, *d.days ? numberText(wageValue(wage, d.days)) : "",
                                  numberText(wageValue(wage, d.time)),
                                  PageAmount(wageValue(wage, d.amount))};
    page.totals = totalsOf(wage);
    return page;
}

db::Rows CarryOverRows(TDmod& dm, const PeriodRange& source) {
    return dm.select("select KIMLIK.PKNO, KIMLIK.AD, KIMLIK.SOYAD, KIMLIK.GRUP, UCRETLER.NCMAAS, "
                     "UCRETLER.NCODENEN, UCRETLER.NCKALAN, UCRETLER.FMUCRET, UCRETLER.FMODENEN, "
                     "UCRETLER.FMKALAN, (UCRETLER.NCKALAN + UCRETLER.FMKALAN) as NET "
                     "from KIMLIK, UCRETLER where KIMLIK.PKNO = UCRETLER.PKNO "
                     "and UCRETLER.BASTAR = ? and UCRETLER.BITTAR = ? order by KIMLIK.PS",
                     {source.start, source.end});
}

int CarryOver(TDmod& dm, const db::Rows& listed, CarriedField field, const PeriodRange& target,
              const CarryOverProgress& progress) {
    const int valueColumn = listed.column(carriedColumn(field));
    const int cardColumn = listed.column("PKNO");
    db::Transaction tr = dm.begin();
    db::Statement update =
        tr.prepare("update UCRETLER set DEVIR = ? where PKNO = ? and BASTAR = ? and BITTAR = ?");
    int changed = 0;
    if (progress)
        progress(0, listed.size());
    for (int r = 0; r < listed.size(); ++r) {
        changed += update.exec({listed.value(r, valueColumn).toDouble(),
                                listed.value(r, cardColumn), target.start, target.end});
        if (progress)
            progress(r + 1, listed.size());
    }
    tr.commit();
    return changed;
}

} // namespace payroll
