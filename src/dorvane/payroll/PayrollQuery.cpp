#include "payroll/PayrollQuery.h"

#include "rules/CodeLists.h"

#include <cmath>

namespace payroll {

namespace {

using personnel::CodeList;

const char* const kWageColumns =
    "Kimlik.Pkno,Kimlik.Ad,Kimlik.Soyad,Kimlik.Maas,Kimlik.Bhno,Kimlik.SSKNO,Kimlik.IGTarih,"
    "Kimlik.ICTarih,Kimlik.SicilNo,%1Ucretler.Bastar,Ucretler.BitTar,Ucretler.DevG,"
    "Ucretler.DevS,Ucretler.DevU,Ucretler.DevCezaS,Ucretler.DevCezaU,Ucretler.GecG,"
    "Ucretler.GecS,Ucretler.GecU,Ucretler.GecCezaS,Ucretler.GecCezaU,Ucretler.EkG,Ucretler.EkS,"
    "Ucretler.EkU,Ucretler.EkCezaS,Ucretler.EkCezaU,Ucretler.ErG,Ucretler.ErS,Ucretler.ErU,"
    "Ucretler.ErCezaS,Ucretler.ErCezaU,Ucretler.Ex1,Ucretler.Ex2,Ucretler.Ex3,Ucretler.Ex4,"
    "Ucretler.Ex5,Ucretler.Ex6,Ucretler.EkKes,Ucretler.EkKaz,Ucretler.YolU,Ucretler.YemekU,"
    "Ucretler.Devir,Ucretler.AyS,Ucretler.AyU,Ucretler.TopEks,Ucretler.NCGun,Ucretler.NCSaat,"
    "Ucretler.NCUcret,Ucretler.NCOdenen,Ucretler.NCKalan,Ucretler.NCMaas,Ucretler.FMSaat,"
    "Ucretler.FMUcret,Ucretler.FMOdenen,Ucretler.FMKalan,"
    "(Ucretler.NCKalan+Ucretler.FMKalan) as NET";

const CodeList kConditionOrder[] = {CodeList::Group,   CodeList::Department, CodeList::Duty,
                                    CodeList::Service, CodeList::Status,     CodeList::Company};

QString fieldColumns(const std::vector<int>& codes) {
    QString sql;
    for (int k : codes)
        sql += QString(",Ucretler.Saat%1,Ucretler.Gun%1,Ucretler.Ucret%1").arg(k);
    return sql;
}

QString periodCondition(const PayrollFilter& f, db::Params& params) {
    params << f.start << f.end;
    return " And (Ucretler.BasTar=? And Ucretler.BitTar=?)";
}

QString codeConditions(const PayrollFilter& f, db::Params& params) {
    QString sql;
    for (CodeList list : kConditionOrder)
        if (const std::optional<int>& code = f.codes[int(list)]) {
            sql += " And Kimlik." + personnel::PersonCodeColumn(list) + "=?";
            params << *code;
        }
    return sql;
}

QString employedCondition(const PayrollFilter& f, db::Params& params) {
    params << f.start << f.end;
    return " And ((Kimlik.IcTarih is Null Or Kimlik.IcTarih>=?) And (Kimlik.IgTarih<=?))";
}

QString cardCondition(const PayrollFilter& f, db::Params& params) {
    const std::optional<int> from = personnel::CardInputNumber(f.cardFrom);
    const std::optional<int> to = personnel::CardInputNumber(f.cardTo);
    if (from && to) {
        params << *from << *to;
        return " And (Kimlik.Ps>=? And Kimlik.Ps<=?)";
    }
    if (from || to) {
        params << (to ? *to : *from);
        return " And (Kimlik.Ps<=?)";
    }
    return {};
}

QString orderKey(PayrollOrder order) {
    switch (order) {
    case PayrollOrder::NameSurname:
        return "Kimlik.AD,Kimlik.SOYAD";
    case PayrollOrder::SurnameName:
        return "Kimlik.SOYAD,Kimlik.AD";
    case PayrollOrder::HireDate:
        return "Kimlik.IGTARIH";
    case PayrollOrder::RegistryNo:
        return "Kimlik.SICILNO";
    case PayrollOrder::Card:
        break;
    }
    return "Kimlik.PKNO";
}

const char* const kOnes[] = {"",    "bir",  "iki",  "üç",    "dört",
                             "beş", "altı", "yedi", "sekiz", "dokuz"};
const char* const kTens[] = {"",     "on",     "yirmi",  "otuz",   "kırk",
                             "elli", "altmış", "yetmiş", "seksen", "doksan"};

// 1 to 999; "yüz", not "bir yüz".
QStringList hundredsWords(int n) {
    QStringList w;
    if (n >= 100) {
        if (n / 100 > 1)
            w << kOnes[n / 100];
        w << "yüz";
    }
    if (n % 100 >= 10)
        w << kTens[(n % 100) / 10];
    if (n % 10)
        w << kOnes[n % 10];
    return w;
}

QStringList numberWords(qint64 n) {
    if (n == 0)
        return {"sıfır"};
    const char* const scales[] = {"", "bin", "milyon", "milyar", "trilyon"};
    QStringList words;
    for (int scale = 4; scale >= 0; --scale) {
        const qint64 unit = qint64(std::pow(1000.0, scale));
        const int group = int((n / unit) % 1000);
        if (group == 0)
            continue;
        if (!(scale == 1 && group == 1)) // "bin", not "bir bin"
            words << hundredsWords(group);
        if (scale > 0)
            words << scales[scale];
    }
    return words;
}

} // namespace

QString GeneralPayrollQuery(const PayrollFilter& f, const std::vector<int>& fieldCodes,
                            bool departmentReport, db::Params& params) {
    params.clear();
    QString sql = " Select " + QString(kWageColumns).arg("") + ",Ucretler.SSKG";
    if (departmentReport)
        sql += ", Bolum.AD as AD1";
    sql += fieldColumns(fieldCodes);
    sql += departmentReport ? " From Kimlik,Ucretler ,Bolum Where Kimlik.Pkno=Ucretler.Pkno  And "
                              "Kimlik.Bolum=Bolum.Kod "
                            : " From Kimlik,Ucretler  Where Kimlik.Pkno=Ucretler.Pkno ";
    sql += periodCondition(f, params);
    sql += codeConditions(f, params);
    sql += employedCondition(f, params);
    sql += cardCondition(f, params);
    return sql + (departmentReport ? " Order By Kimlik.Bolum," : " Order By ") + orderKey(f.order);
}

db::Rows GeneralPayrollRows(TDmod& dm, const PayrollFilter& filter, bool departmentReport) {
    db::Params params;
    const QString sql =
        GeneralPayrollQuery(filter, PayrollFieldCodes(dm), departmentReport, params);
    return dm.select(sql, params);
}

QString PayStatementQuery(const PayrollFilter& f, const std::vector<int>& fieldCodes,
                          db::Params& params) {
    params.clear();
    QString sql = "Select " + QString(kWageColumns).arg("Kimlik.MSUcret,Kimlik.NSUcret,") +
                  ",Bolum.Ad as AD1,Grup.Ad as AD2" + fieldColumns(fieldCodes) +
                  " From kimlik,Bolum,Ucretler,Grup Where Ucretler.Pkno=Kimlik.Pkno And "
                  "Kimlik.Bolum=Bolum.Kod And Kimlik.Grup=Grup.Kod";
    sql += periodCondition(f, params);
    sql += cardCondition(f, params);
    sql += codeConditions(f, params);
    sql += employedCondition(f, params);
    return sql + " Order By " + orderKey(f.order);
}

db::Rows PayStatementRows(TDmod& dm, const PayrollFilter& filter) {
    db::Params params;
    db::Rows rows = dm.select(PayStatementQuery(filter, PayrollFieldCodes(dm), params), params);
    const int net = rows.column("NET");
    rows.columns << "NETYAZI";
    for (QVariantList& r : rows.data)
        r << AmountInWords(r.at(net).toDouble());
    return rows;
}

std::vector<int> PayrollFieldCodes(TDmod& dm) {
    std::vector<int> codes;
    for (const rules::PayrollField& f : rules::PayrollFields(dm).list())
        codes.push_back(f.code);
    return codes;
}

QString AmountInWords(double amount) {
    const qint64 cents = qint64(std::llround(std::fabs(amount) * 100));
    QStringList words;
    if (amount < 0 && cents > 0)
        words << "eksi";
    words << numberWords(cents / 100) << "lira";
    if (cents % 100)
        words << numberWords(cents % 100) << "kuruş";
    return words.join(' ');
}

} // namespace payroll
