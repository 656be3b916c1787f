/*
 * Builds the inputs of the personal reports of one person, identified by card number.
 * PersonReportInput picks the report's main rows: the form record, entry/exit pairs, leaves, extra
 * earnings or the payroll's timesheet days. It adds the person's record as the data set KIMLIK and
 * the range text as ARALIK. The payroll also gets the wage row and the field slot columns and
 * names from the payroll field list. PersonReportTemplate maps the same enum to the layout file
 * each report prints with.
 */
#include "reports/PersonReports.h"

#include "personnel/PersonBrowser.h"
#include "reports/FieldSlots.h"
#include "reports/ValueFormat.h"
#include "rules/CodeLists.h"

namespace reports {

namespace {

// Leaves with the name of the payroll field their time is credited to.
db::Rows leaveRows(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    return dm.select("select OZELIZIN.TARIH, OZELIZIN.BASSAAT, OZELIZIN.BITSAAT, "
                     "OZELIZIN.SURESAAT, OZELIZIN.SUREDAKIKA, OZELIZIN.MAZERET, OZELIZIN.TIP, "
                     "BORDRO.AD as ALANAD from OZELIZIN left join BORDRO on "
                     "OZELIZIN.EBALAN = BORDRO.KOD where OZELIZIN.PKNO = ? and "
                     "OZELIZIN.TARIH >= ? and OZELIZIN.TARIH <= ? order by OZELIZIN.TARIH, "
                     "OZELIZIN.BASDAKIKA",
                     {card, start, end});
}

// Extra-earnings entries of the range with their type name and ISARET. The left join keeps entries
// of an unknown type with null TUR and ISARET. Entries of one day follow their KOD.
db::Rows earningRows(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    return dm.select("select AVANS.TARIH, AVANS.VTARIH, AVTUR.TUR, AVTUR.ISARET, AVANS.MIKTAR "
                     "from AVANS left join AVTUR on AVANS.TURKOD = AVTUR.KOD where "
                     "AVANS.PKNO = ? and AVANS.TARIH >= ? and AVANS.TARIH <= ? "
                     "order by AVANS.TARIH, AVANS.KOD",
                     {card, start, end});
}

// The days of the range; the per-field columns come from the payroll fields of the day.
db::Rows timesheetDays(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    return dm.select("select * from PUANTAJ where PKNO = ? and TARIH >= ? and TARIH <= ? "
                     "order by TARIH",
                     {card, start, end});
}

// The wage row of exactly the range with the totals the payroll prints at its foot. Read
// also when there is none, so that its columns are known and print blank.
db::Rows wageRow(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    return dm.select("select UCRETLER.*, coalesce(NCMAAS, 0) + coalesce(FMUCRET, 0) as BRUT, "
                     "coalesce(NCODENEN, 0) + coalesce(FMODENEN, 0) as ODENEN, "
                     "coalesce(NCKALAN, 0) + coalesce(FMKALAN, 0) as NET from UCRETLER "
                     "where PKNO = ? and BASTAR = ? and BITTAR = ?",
                     {card, start, end});
}

void addPayroll(TDmod& dm, ReportInput& in, const QString& card, const QDate& start,
                const QDate& end) {
    // One field list serves both the timesheet and the wage slot columns, so the slot numbers of
    // both data sets and of the slot names agree.
    const std::vector<rules::PayrollField> fields = rules::PayrollFields(dm).list();
    in.rows = timesheetDays(dm, card, start, end);
    AddFieldSlotColumns(in, fields, {"SAAT", "DAKIKA"});
    db::Rows wage = wageRow(dm, card, start, end);
    AddFieldSlotColumns(in, fields, {"SAAT", "GUN", "UCRET"}, "UCRET");
    // An empty note when the wage row exists, so the template's note prints blank.
    in.variables["UCRETNOTU"] =
        wage.empty() ? "Bu tarih aralığı için aylık puantaj hesaplanmamış." : QString();
    in.lookups["UCRET"] = std::move(wage);
    AddFieldSlotNames(in.variables, fields);
}

// A single row with one null column BOS, so the blank form's layout has exactly one record to
// print.
db::Rows oneEmptyRow() {
    db::Rows rows;
    rows.columns = {"BOS"};
    rows.data.push_back({QVariant()});
    return rows;
}

} // namespace

QString PersonReportTemplate(PersonReport report) {
    // Indexed by the enum's value, so this array must keep PersonReport's order. Payroll, the
    // sixth enumerator, is index 5 and gives "Kisisel_Bordro.frf".
    const char* const names[] = {"PerBilgi.frf",          "PerBilgiBos.frf",
                                 "KisiselGirisCikis.frf", "KisiselIzinKarti.frf",
                                 "KisiselEKKKarti.frf",   "Kisisel_Bordro.frf"};
    return names[int(report)];
}

db::Rows PersonFormRows(TDmod& dm, const QString& card) {
    return dm.select(
        "select KIMLIK.PS, KIMLIK.PKNO, KIMLIK.AD, KIMLIK.SOYAD, KIMLIK.IGTARIH, "
        "KIMLIK.ICTARIH, KIMLIK.ICIKSEBEB, KIMLIK.MAAS, KIMLIK.NSUCRET, KIMLIK.MSUCRET, "
        "KIMLIK.EMAAS, KIMLIK.GYUCRET, KIMLIK.GYEMUCRET, KIMLIK.KULIZIN, KIMLIK.CCKSAY, "
        "KIMLIK.SICILNO, KIMLIK.SSKNO, KIMLIK.UKNO, KIMLIK.VKNO, KIMLIK.BHNO, KIMLIK.DTARIH, "
        "KIMLIK.DYER, KIMLIK.IL, KIMLIK.ILCE, KIMLIK.CILTNO, KIMLIK.KSIRANO, KIMLIK.SAYFANO, "
        "KIMLIK.KAYITNO, KIMLIK.NCVTAR, KIMLIK.NCVNED, KIMLIK.VYER, KIMLIK.BABAAD, "
        "KIMLIK.ANAAD, KIMLIK.CINSIYET, case KIMLIK.CINSIYET when 'E' then 'Erkek' when 'K' then "
        "'Kadın' else '' end as CINSIYETAD, KIMLIK.MEDHAL, KIMLIK.ASDURUM, KIMLIK.KGB, "
        "KIMLIK.UYRUK, KIMLIK.EGTDURUM, KIMLIK.YDIL, KIMLIK.UALAN, KIMLIK.ESINIF, "
        "KIMLIK.EVILILCE, KIMLIK.EBELGENO, KIMLIK.EVTAR, KIMLIK.EKC, KIMLIK.AYNO, "
        "KIMLIK.ELBNO, KIMLIK.EVTEL, KIMLIK.GSM, KIMLIK.ADRES, GRUP.AD as GRUPAD, "
        "BOLUM.AD as BOLUMAD, GOREV.AD as GOREVAD, DURUM.AD as DURUMAD, "
        "SERVIS.AD as SERVISAD, FIRMA.AD as FIRMAAD from KIMLIK "
        "left join GRUP on KIMLIK.GRUP = GRUP.KOD left join BOLUM on KIMLIK.BOLUM = BOLUM.KOD "
        "left join GOREV on KIMLIK.GOREV = GOREV.KOD left join DURUM on KIMLIK.DURUM = DURUM.KOD "
        "left join SERVIS on KIMLIK.SERVIS = SERVIS.KOD "
        "left join FIRMA on KIMLIK.SIRKET = FIRMA.KOD where KIMLIK.PKNO = ?",
        {card});
}

ReportInput PersonReportInput(TDmod& dm, PersonReport report, const QString& card,
                              const QDate& start, const QDate& end) {
    ReportInput in;
    in.variables["ARALIK"] = RangeText(start, end);
    // Returns before any database read, so the blank form has no KIMLIK data set and does not
    // depend on the card.
    if (report == PersonReport::BlankForm) {
        in.rows = oneEmptyRow();
        return in;
    }
    in.lookups["KIMLIK"] = PersonFormRows(dm, card);
    switch (report) {
    case PersonReport::Form:
        // The form prints the person's own record, so its rows are the same rows as the KIMLIK
        // data set.
        in.rows = in.lookups["KIMLIK"];
        break;
    case PersonReport::EntryExit:
        in.rows = personnel::EntryExitPairs(dm, card, start, end);
        break;
    case PersonReport::LeaveCard:
        in.rows = leaveRows(dm, card, start, end);
        break;
    case PersonReport::EarningsCard:
        in.rows = earningRows(dm, card, start, end);
        break;
    case PersonReport::Payroll:
        addPayroll(dm, in, card, start, end);
        break;
    // Already handled by the early return; listed so the switch names every enumerator.
    case PersonReport::BlankForm:
        break;
    }
    return in;
}

} // namespace reports
