/*
 * Builds the filtered puantaj review: an SQL query joining kimlik and its code tables, plus the
 * display texts and report template name for the chosen status and order. The same filter and rows
 * feed a report input with derived day-name and payroll-field columns, and an export that writes
 * the grid columns to a BIFF workbook. Positional parameters are appended in the same order as the
 * placeholders they fill.
 */
#include "timesheet/Review.h"

#include "common/BiffWriter.h"
#include "reports/FieldSlots.h"
#include "reports/ValueFormat.h"
#include "rules/CodeLists.h"

#include <QLocale>

namespace timesheet {

namespace {

using personnel::CodeList;

// The list conditions are written in this order.
const CodeList kListOrder[] = {CodeList::Group,  CodeList::Department, CodeList::Service,
                               CodeList::Status, CodeList::Duty,       CodeList::Company};

// "(DAKIKAk>0 or DAKIKAm>0 ...)" over the overtime fields; empty without any.
QString overtimeCondition(const QList<int>& fields, const QString& test, const QString& joiner) {
    // Overtime requires any overtime field above 0, joined with or. No-overtime requires every
    // field below 1, joined with and. With no overtime fields the filter adds nothing.
    QStringList parts;
    for (int code : fields)
        parts << "PUANTAJ.DAKIKA" + QString::number(code) + test;
    return parts.isEmpty() ? QString() : " and (" + parts.join(joiner) + ")";
}

QString statusCondition(ReviewStatus status, const QList<int>& overtimeFields) {
    // Each condition begins with " and" because it is appended after the date range in the where
    // clause.
    switch (status) {
    case ReviewStatus::All:
        return {};
    case ReviewStatus::Absent:
        return " and PUANTAJ.DEVAMSIZLIKD>0";
    case ReviewStatus::Late:
        return " and PUANTAJ.GECD>0";
    case ReviewStatus::EarlyLeave:
        return " and PUANTAJ.ERKEND>0";
    case ReviewStatus::MissingTime:
        return " and PUANTAJ.EKSIKD>0";
    case ReviewStatus::ShortWork:
        return " and (PUANTAJ.EKSIKD>0 or PUANTAJ.GECD>0 or PUANTAJ.ERKEND>0)";
    case ReviewStatus::Overtime:
        return overtimeCondition(overtimeFields, ">0", " or ");
    case ReviewStatus::NoOvertime:
        return overtimeCondition(overtimeFields, "<1", " and ");
    case ReviewStatus::Working:
        return " and ((PUANTAJ.GIRIS<>'') or (PUANTAJ.CIKIS<>''))";
    }
    return {};
}

QString orderClause(ReviewOrder order) {
    switch (order) {
    // Date order takes the default clause after the switch, which sorts by date and then card.
    case ReviewOrder::Date:
        break;
    case ReviewOrder::Card:
        return " order by PUANTAJ.PKNO, PUANTAJ.TARIH";
    case ReviewOrder::Name:
        return " order by KIMLIK.AD collate PXW_TURK, KIMLIK.SOYAD collate PXW_TURK, "
               "PUANTAJ.TARIH";
    case ReviewOrder::Department:
        return " order by BOLUM.AD collate PXW_TURK, PUANTAJ.TARIH, PUANTAJ.PKNO";
    }
    return " order by PUANTAJ.TARIH, PUANTAJ.PKNO";
}

QString cellText(const QVariant& v) {
    if (v.isNull())
        return {};
    // Both date and datetime values show as a date only, in dd.MM.yyyy form.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate().toString("dd.MM.yyyy");
    return v.toString();
}

// Turkish day names whatever the machine's language.
QVariant turkishDayName(const QVariant& date) {
    // The static locale is built once. An invalid or null date gives a null cell.
    static const QLocale turkish(QLocale::Turkish);
    const QDate day = date.toDate();
    return day.isValid() ? QVariant(turkish.dayName(day.dayOfWeek())) : QVariant();
}

} // namespace

QString ReviewStatusText(ReviewStatus status) {
    static const char* const texts[] = {"Tümü",
                                        "Devamsız Olanlar",
                                        "Geç Kalanlar",
                                        "Erken Çıkanlar",
                                        "Eksik Süresi Olanlar",
                                        "Eksik Çalışanlar",
                                        "Mesaiye Kalanlar",
                                        "Mesaiye Gelmeyenler",
                                        "Çalışan Personeller"};
    // The array is indexed by the enum's value, so its entries must follow the ReviewStatus order.
    return QString::fromUtf8(texts[int(status)]);
}

QString ReviewOrderText(ReviewOrder order) {
    static const char* const texts[] = {"Tarih, Saat, Kart No", "Kart No, Tarih, Saat",
                                        "Ad Soyad, Tarih, Saat", "Bölüm, Tarih, Saat"};
    return QString::fromUtf8(texts[int(order)]);
}

QList<int> OvertimeFields(TDmod& dm) {
    QList<int> codes;
    // Only payroll fields whose kind is exactly "M", with no trimming, count as overtime.
    for (const rules::PayrollField& f : rules::PayrollFields(dm).list())
        if (f.kind == "M")
            codes << f.code;
    return codes;
}

QString ReviewQuery(const ReviewFilter& f, const QList<int>& overtimeFields, db::Params& params) {
    QString sql =
        "select PUANTAJ.*, KIMLIK.AD, KIMLIK.SOYAD, KIMLIK.PS, GRUP.AD as GRUPAD, "
        "BOLUM.AD as BOLUMAD, GOREV.AD as GOREVAD, DURUM.AD as DURUMAD, SERVIS.AD as SERVISAD, "
        "FIRMA.AD as FIRMAAD from PUANTAJ left join KIMLIK on PUANTAJ.PKNO = KIMLIK.PKNO "
        "left join GRUP on KIMLIK.GRUP = GRUP.KOD left join BOLUM on KIMLIK.BOLUM = BOLUM.KOD "
        "left join GOREV on KIMLIK.GOREV = GOREV.KOD left join DURUM on KIMLIK.DURUM = DURUM.KOD "
        "left join SERVIS on KIMLIK.SERVIS = SERVIS.KOD "
        "left join FIRMA on KIMLIK.SIRKET = FIRMA.KOD "
        "where (PUANTAJ.TARIH >= ? and PUANTAJ.TARIH <= ?)";
    // Replaces any previous parameters, so the start and end dates are always the first two
    // values.
    params = {f.start, f.end};
    // A card is added only when CardInputNumber accepts the input. It is matched against
    // KIMLIK.PS.
    if (const std::optional<int> card = personnel::CardInputNumber(f.card)) {
        sql += " and KIMLIK.PS = ?";
        params << *card;
    }
    // The emptiness test uses the trimmed text, but the LIKE pattern uses the name as typed plus
    // "%", which gives a prefix match.
    if (!f.name.trimmed().isEmpty()) {
        sql += " and KIMLIK.AD like ?";
        params << f.name + "%";
    }
    if (!f.surname.trimmed().isEmpty()) {
        sql += " and KIMLIK.SOYAD like ?";
        params << f.surname + "%";
    }
    sql += statusCondition(f.status, overtimeFields);
    // Code conditions are appended in kListOrder order, so each parameter lands in the same
    // position as its placeholder.
    for (CodeList list : kListOrder) {
        if (const std::optional<int>& code = f.codes[int(list)]) {
            sql += " and KIMLIK." + personnel::PersonCodeColumn(list) + " = ?";
            params << *code;
        }
    }
    return sql + orderClause(f.order);
}

db::Rows ReviewRows(TDmod& dm, const ReviewFilter& filter, const QList<int>& overtimeFields) {
    db::Params params;
    const QString sql = ReviewQuery(filter, overtimeFields, params);
    return dm.select(sql, params);
}

QList<ReviewColumn> ReviewColumns(TDmod& dm) {
    QList<ReviewColumn> columns{{"PKNO", "Kart No"}, {"AD", "Adı"},      {"SOYAD", "Soyadı"},
                                {"TARIH", "Tarih"},  {"GIRIS", "Giriş"}, {"CIKIS", "Çıkış"}};
    // One SAAT column per payroll field, captioned with the field's short name.
    for (const rules::PayrollField& f : rules::PayrollFields(dm).list())
        columns.append({"SAAT" + QString::number(f.code), f.shortName});
    columns += {{"DEVAMSIZLIKS", "Dvms."}, {"GECS", "Geç"},        {"EKSIKS", "Eksik"},
                {"ERKENS", "Erk."},        {"DEVCEZAS", "D.Ceza"}, {"GECCEZAS", "Geç C."},
                {"EKCEZAS", "Ek.Cz."},     {"ERCEZAS", "Er.Cz."},  {"SSKD", "SSK"},
                {"STATUS", "Durum"}};
    return columns;
}

QString ReviewTemplateName(ReviewOrder order, ReviewStatus status) {
    static const char* const letters[] = {"T", "K", "A", "B"};
    static const char* const files[] = {
        "PuantajGenel.frf",      "PuantajDevamsizlik.frf",   "PuantajGec.frf",
        "PuantajErken.frf",      "PuantajEksikSure.frf",     "PuantajEksikCalisma.frf",
        "PuantajMesaiKalan.frf", "PuantajMesaiKalmayan.frf", "PuantajCalisan.frf"};
    // The order letter is prefixed to the status file. Example: Card order with the Late status
    // gives "KPuantajGec.frf".
    return QString(letters[int(order)]) + files[int(status)];
}

reports::ReportInput ReviewReportInput(TDmod& dm, const ReviewFilter& filter, db::Rows rows) {
    const std::vector<rules::PayrollField> fields = rules::PayrollFields(dm).list();
    // The rows stay as the grid has them (shared, not copied): day names and payroll-field
    // slots are derived columns.
    reports::ReportInput input;
    input.rows = std::move(rows);
    // GUNADI is computed from TARIH by turkishDayName.
    input.derived["GUNADI"] = {"TARIH", turkishDayName};
    reports::AddFieldSlotColumns(input, fields, {"SAAT", "DAKIKA"});
    input.variables.insert("ARALIK", reports::RangeText(filter.start, filter.end));
    input.variables.insert("DURUMU", ReviewStatusText(filter.status));
    input.variables.insert("SIRALAMA", ReviewOrderText(filter.order));
    reports::AddFieldSlotNames(input.variables, fields);
    return input;
}

bool ExportReview(const QList<ReviewColumn>& columns, const db::Rows& rows,
                  const QString& fileName) {
    BiffWriter w;
    // Row 0 holds the captions and data row r goes to sheet row r+1. A column name not in the rows
    // yields empty cells. The result is the save's outcome.
    for (int c = 0; c < columns.size(); ++c)
        w.addText(0, c, columns[c].caption);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const int col = rows.column(columns[c].name);
            w.addText(r + 1, c, col < 0 ? QString() : cellText(rows.value(r, col)));
        }
    }
    return w.save(fileName);
}

} // namespace timesheet
