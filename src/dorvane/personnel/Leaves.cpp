/*
 * Stores special leaves in OZELIZIN and builds the leave report. A full-day leave has a duration
 * and one row per day from start to end. An hourly leave has start and end times and one row on
 * the start day. kindValues fills the six time columns for either kind, for both the insert and
 * the update. CheckLeave must pass before AddLeaves or CorrectLeave, which dereference
 * leave.field. LeaveReportQuery joins leaves with persons and departments.
 */
#include "personnel/Leaves.h"

#include "common/Conversion.h"

namespace personnel {

const char* const kLeaveCheckTitle = "Eksik Alan Bilgisi";

namespace {

// A typed time normalised through minutes; null when blank or not a time.
QVariant clockText(const QString& text) {
    const int m = ClockTextToMinutes(text);
    return m < 0 ? QVariant() : QVariant(MinutesToClockText(m));
}
QVariant clockMinutes(const QString& text) {
    const int m = ClockTextToMinutes(text);
    return m < 0 ? QVariant() : QVariant(m);
}
// An unreadable duration comes back negative and is clamped to 0, so CheckLeave rejects it just as
// it rejects a blank one.
int durationMinutes(const QString& text) {
    return qMax(0, HourTextToMinutes(text));
}

bool blankTime(const QString& text) {
    return ClockTextToMinutes(text) < 0;
}

QString payText(bool paid) {
    return paid ? "Ücretli" : "Ücretsiz";
}

// The columns that differ between the two kinds: BASSAAT, BITSAAT, BASDAKIKA, BITDAKIKA,
// SURESAAT, SUREDAKIKA.
db::Params kindValues(const Leave& leave) {
    // Full day: the times are null, and the duration is stored as hour text and as minutes.
    if (leave.kind == LeaveKind::FullDay) {
        const int minutes = durationMinutes(leave.duration);
        return {QVariant(), QVariant(), QVariant(), QVariant(), MinutesToHourText(minutes),
                minutes};
    }
    // With automatic exit the end time is left empty, so BITSAAT and BITDAKIKA are null.
    const QString end = leave.automaticExit ? QString() : leave.endTime;
    return {clockText(leave.startTime), clockText(end), clockMinutes(leave.startTime),
            clockMinutes(end),          QVariant(),     QVariant()};
}

} // namespace

// Checks run in this order and the first failure is returned; the payroll field is checked last
// for both kinds.
LeaveCheck CheckLeave(const Leave& leave) {
    if (leave.kind == LeaveKind::FullDay && durationMinutes(leave.duration) == 0)
        return LeaveCheck::DurationMissing;
    if (leave.kind == LeaveKind::Hourly && blankTime(leave.startTime))
        return LeaveCheck::StartMissing;
    if (leave.kind == LeaveKind::Hourly && !leave.automaticExit && blankTime(leave.endTime))
        return LeaveCheck::EndMissing;
    if (!leave.field)
        return LeaveCheck::FieldMissing;
    return LeaveCheck::Passed;
}

QString LeaveCheckMessage(LeaveCheck check) {
    switch (check) {
    case LeaveCheck::Passed:
        return {};
    case LeaveCheck::DurationMissing:
        return "Hakedilien süre alanını boş bırakamazsınız. Lütfen hakedilien süreyi giriniz..!";
    case LeaveCheck::StartMissing:
        return "İzin başlangıç saati alanını boş bırakamazsınız. Lütfen başlangıç saatini "
               "giriniz..!";
    case LeaveCheck::EndMissing:
        return "İzin bitiş saati alanını boş bırakamazsınız. Lütfen bitiş saatini giriniz..!";
    case LeaveCheck::FieldMissing:
        return "İzinin ekleneceği bordro alanını boş bırakamazsınız. Lütfen ekleneceği bordro "
               "alanını belirtiniz..!";
    }
    return {};
}

// A full-day leave from the 3rd to the 5th gives three days. An hourly leave, or an end before the
// start, gives the start day only.
QList<QDate> LeaveDays(const Leave& leave) {
    QList<QDate> days{leave.start};
    if (leave.kind == LeaveKind::FullDay)
        for (QDate d = leave.start.addDays(1); d <= leave.end; d = d.addDays(1))
            days.append(d);
    return days;
}

int AddLeaves(TDmod& dm, const Leave& leave, const QStringList& cards,
              const LeaveProgress& progress) {
    // Cards are trimmed and blanks dropped; a duplicate card is kept and gets rows of its own.
    QStringList persons;
    for (const QString& card : cards)
        if (!card.trimmed().isEmpty())
            persons << card.trimmed();
    const QList<QDate> days = LeaveDays(leave);
    // Example: two cards over three days make 6 rows.
    const int total = int(persons.size() * days.size());

    db::Transaction tr = dm.begin();
    db::Statement insert = tr.prepare(
        "insert into OZELIZIN (SIRA, PKNO, TARIH, BASSAAT, BITSAAT, BASDAKIKA, BITDAKIKA, "
        "SURESAAT, SUREDAKIKA, EBALAN, MAZERET, TIP, OTOCIK) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')");
    const db::Params kind = kindValues(leave);
    // All rows go into one transaction. SIRA starts at the next row number and grows by one per
    // row.
    int sira = dm.nextRowNumber(tr, "OZELIZIN");
    int done = 0;
    for (const QString& card : persons) {
        for (const QDate& day : days) {
            insert.exec(db::Params{sira++, card, day} + kind +
                        db::Params{*leave.field, leave.excuse, payText(leave.paid)});
            // A progress callback that returns false stops at once, and 0 is returned without
            // committing.
            if (progress && !progress(++done, total))
                return 0;
        }
    }
    tr.commit();
    return total;
}

void CorrectLeave(TDmod& dm, const QString& card, int sira, const Leave& leave) {
    // Changes the one row found by card and SIRA to the leave's start day. The parameters follow
    // the SET list, and OTOCIK is "-1" for an automatic exit.
    dm.exec("update OZELIZIN set TARIH = ?, BASSAAT = ?, BITSAAT = ?, BASDAKIKA = ?, "
            "BITDAKIKA = ?, SURESAAT = ?, SUREDAKIKA = ?, EBALAN = ?, MAZERET = ?, TIP = ?, "
            "OTOCIK = ? where PKNO = ? and SIRA = ?",
            db::Params{leave.start} + kindValues(leave) +
                db::Params{*leave.field, leave.excuse, payText(leave.paid),
                           leave.automaticExit ? "-1" : "0", card, sira});
}

void DeleteLeave(TDmod& dm, const QString& card, int sira) {
    dm.exec("delete from OZELIZIN where PKNO = ? and SIRA = ?", {card, sira});
}

// Both dates are inclusive.
void DeleteLeaves(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    dm.exec("delete from OZELIZIN where PKNO = ? and TARIH >= ? and TARIH <= ?",
            {card, start, end});
}

db::Rows LeavesOf(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    return dm.select("select * from OZELIZIN where PKNO = ? and TARIH >= ? and TARIH <= ? "
                     "order by TARIH",
                     {card, start, end});
}

Leave LeaveFromRow(const db::Rows& rows, int row) {
    Leave l;
    // A row with SURESAAT is full-day and one without is hourly. Each row holds a single day, so
    // start and end are both set to its date.
    l.kind = rows.value(row, "SURESAAT").isNull() ? LeaveKind::Hourly : LeaveKind::FullDay;
    l.start = l.end = rows.value(row, "TARIH").toDate();
    l.startTime = rows.value(row, "BASSAAT").toString();
    l.endTime = rows.value(row, "BITSAAT").toString();
    l.duration = rows.value(row, "SURESAAT").toString();
    // A null EBALAN leaves the field unset, which CheckLeave reports as missing.
    if (!rows.value(row, "EBALAN").isNull())
        l.field = rows.value(row, "EBALAN").toInt();
    l.excuse = rows.value(row, "MAZERET").toString();
    l.paid = rows.value(row, "TIP").toString() == "Ücretli";
    l.automaticExit = rows.value(row, "OTOCIK").toString() == "-1";
    return l;
}

QString LeaveReportQuery(const LeaveReportSettings& s, db::Params& params) {
    // The join in the where clause drops leaves whose person or department row is missing.
    QString sql = "select KIMLIK.AD, KIMLIK.SOYAD, KIMLIK.IGTARIH, BOLUM.AD as BOLUMAD, "
                  "OZELIZIN.TARIH, OZELIZIN.MAZERET, OZELIZIN.BASSAAT, OZELIZIN.BITSAAT, "
                  "OZELIZIN.TIP, KIMLIK.PKNO from OZELIZIN, KIMLIK, BOLUM where "
                  "OZELIZIN.PKNO = KIMLIK.PKNO and KIMLIK.BOLUM = BOLUM.KOD and "
                  "OZELIZIN.TARIH >= ? and OZELIZIN.TARIH <= ?";
    // Replaces any earlier parameters with the date range, which is inclusive at both ends.
    params = {s.start, s.end};

    const std::pair<CodeList, const char*> codeColumns[] = {
        {CodeList::Group, "GRUP"},   {CodeList::Department, "BOLUM"},
        {CodeList::Duty, "GOREV"},   {CodeList::Service, "SERVIS"},
        {CodeList::Status, "DURUM"}, {CodeList::Company, "SIRKET"}};
    // Each chosen code adds an equality test on its person column and appends its value in the
    // same order.
    for (const auto& [list, column] : codeColumns) {
        if (const std::optional<int>& code = s.codes[int(list)]) {
            sql += QString(" and KIMLIK.") + column + " = ?";
            params << *code;
        }
    }

    // Card numbers compare as text here; one card alone means "up to that card".
    const QString from = s.cardFrom.trimmed();
    const QString to = s.cardTo.trimmed();
    if (!from.isEmpty() && !to.isEmpty()) {
        sql += " and (KIMLIK.PKNO >= ? and KIMLIK.PKNO <= ?)";
        params << from << to;
    } else if (!from.isEmpty() || !to.isEmpty()) {
        sql += " and (KIMLIK.PKNO <= ?)";
        params << (from.isEmpty() ? to : from);
    }

    // Full-day leaves are the rows with SURESAAT; hourly leaves are the rows without it.
    if (s.duration == LeaveDurationFilter::FullDay)
        sql += " and (OZELIZIN.SURESAAT is not null)";
    else if (s.duration == LeaveDurationFilter::Hourly)
        sql += " and (OZELIZIN.SURESAAT is null)";
    if (!s.excuse.isEmpty()) {
        sql += " and (OZELIZIN.MAZERET = ?)";
        params << s.excuse;
    }
    if (s.pay != LeavePayFilter::All) {
        sql += " and (OZELIZIN.TIP = ?)";
        // TIP is compared with the same text that AddLeaves stores.
        params << payText(s.pay == LeavePayFilter::Paid);
    }
    // By person sorts on PS and then date; otherwise the sort is by date and then PS.
    sql += s.order == LeaveReportOrder::ByPerson ? " order by KIMLIK.PS, OZELIZIN.TARIH"
                                                 : " order by OZELIZIN.TARIH, KIMLIK.PS";
    return sql;
}

db::Rows LeaveReportRows(TDmod& dm, const LeaveReportSettings& settings) {
    db::Params params;
    const QString sql = LeaveReportQuery(settings, params);
    return dm.select(sql, params);
}

} // namespace personnel
