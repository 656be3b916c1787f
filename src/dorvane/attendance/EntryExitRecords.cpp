#include "attendance/EntryExitRecords.h"

#include "common/Conversion.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <random>

namespace attendance {

namespace {

// Columns built into the list statement, each chosen from these fixed texts.
const char* const kOrderColumns[] = {
    "GIRCIK.GTARIH, GIRCIK.CTARIH, GIRCIK.GDAKIKA, GIRCIK.CDAKIKA, GIRCIK.PKNO",
    "GIRCIK.PKNO, GIRCIK.GTARIH, GIRCIK.CTARIH, GIRCIK.GDAKIKA, GIRCIK.CDAKIKA",
    // One column list over two lines (the parentheses say so to clang's warnings).
    ("KIMLIK.AD, KIMLIK.SOYAD, GIRCIK.GTARIH, GIRCIK.CTARIH, GIRCIK.GDAKIKA, GIRCIK.CDAKIKA, "
     "GIRCIK.PKNO"),
    "BOLUM.AD, GIRCIK.GTARIH, GIRCIK.CTARIH, GIRCIK.GDAKIKA, GIRCIK.CDAKIKA, GIRCIK.PKNO",
};
const char* const kCodeColumns[] = {"GRUP", "BOLUM", "SERVIS", "DURUM", "GOREV", "SIRKET"};
const char* const kMissingPress[] = {"", " and GIRCIK.GTARIH is null", " and GIRCIK.CTARIH is null",
                                     " and (GIRCIK.GTARIH is null or GIRCIK.CTARIH is null)"};

QString dayText(const std::optional<QDate>& day) {
    return day ? day->toString("dd.MM.yyyy") : QString();
}

void addTimeBound(QString& sql, db::Params& params, const char* column, const TimeBound& bound) {
    if (bound.minutes < 0)
        return;
    sql += QStringLiteral(" and GIRCIK.%1 %2 ?").arg(column, bound.before ? "<=" : ">=");
    params << bound.minutes;
}

void addCode(QString& sql, db::Params& params, const CodeChoice& codes, int i) {
    if (!codes[size_t(i)])
        return;
    sql += QStringLiteral(" and KIMLIK.%1 = ?").arg(kCodeColumns[i]);
    params << *codes[size_t(i)];
}

// The side's five columns (date, text, minutes, mark, key) for a typed time, all null without.
QVariantList sideValues(const TypedSide& side, int minutes, const QVariant& mark) {
    if (minutes < 0)
        return {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    return {side.date, MinutesToClockText(minutes), minutes, mark, QVariant()};
}

bool hasTime(const TypedSide& side) {
    return !side.time.trimmed().isEmpty();
}

EntryExitProblem checkSides(const TypedSide& entry, const TypedSide& exit) {
    if (entry.date.daysTo(exit.date) > 1)
        return EntryExitProblem::ExitTooLate;
    if (exit.date < entry.date)
        return EntryExitProblem::ExitBeforeEntry;
    if (!hasTime(entry) && !hasTime(exit))
        return EntryExitProblem::NoTime;
    for (const TypedSide* side : {&entry, &exit})
        if (hasTime(*side) && ClockTextToMinutes(side->time) < 0)
            return EntryExitProblem::InvalidTime;
    return EntryExitProblem::None;
}

int typedMinutes(const TypedSide& side) {
    return hasTime(side) ? ClockTextToMinutes(side.time) : -1;
}

RandomSource clockSeededSource() {
    auto engine = std::make_shared<std::mt19937>(
        std::mt19937::result_type(QDateTime::currentMSecsSinceEpoch()));
    return
        [engine](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(*engine); };
}

} // namespace

db::Rows ListEntryExits(TDmod& dm, const EntryExitFilter& f) {
    QString sql = "select GIRCIK.SIRA, GIRCIK.PKNO, GIRCIK.GTARIH, GIRCIK.GSAAT, GIRCIK.GDAKIKA, "
                  "GIRCIK.GTUR, GIRCIK.TUS1, GIRCIK.CTARIH, GIRCIK.CSAAT, GIRCIK.CDAKIKA, "
                  "GIRCIK.CTUR, GIRCIK.TUS2, GIRCIK.MKOD, KIMLIK.AD, KIMLIK.SOYAD, "
                  "GRUP.AD as GRUPAD, BOLUM.AD as BOLUMAD from GIRCIK "
                  "left join KIMLIK on GIRCIK.PKNO = KIMLIK.PKNO "
                  "left join GRUP on KIMLIK.GRUP = GRUP.KOD "
                  "left join BOLUM on KIMLIK.BOLUM = BOLUM.KOD "
                  "where ((GIRCIK.GTARIH >= ? and GIRCIK.GTARIH <= ?) or "
                  "(GIRCIK.CTARIH >= ? and GIRCIK.CTARIH <= ?))";
    db::Params params{f.start, f.end, f.start, f.end};
    if (!f.name.isEmpty()) {
        sql += " and KIMLIK.AD like ?";
        params << f.name + "%";
    }
    if (f.cardFrom != 0 || f.cardTo != 0) {
        sql += f.cardTo != 0 ? " and (KIMLIK.PS >= ? and KIMLIK.PS <= ?)" : " and (KIMLIK.PS >= ?)";
        params << f.cardFrom;
        if (f.cardTo != 0)
            params << f.cardTo;
    }
    addCode(sql, params, f.codes, 0);
    addCode(sql, params, f.codes, 1);
    addTimeBound(sql, params, "GDAKIKA", f.entry);
    addTimeBound(sql, params, "CDAKIKA", f.exit);
    sql += kMissingPress[int(f.press)];
    for (int i = 2; i < 6; ++i)
        addCode(sql, params, f.codes, i);
    sql += " order by ";
    sql += kOrderColumns[int(f.order)];
    return dm.select(sql, params);
}

int CountAllEntryExits(TDmod& dm) {
    return dm.scalar("select count(PKNO) from GIRCIK").toInt();
}

db::Rows PersonsForBulkAdd(TDmod& dm, const CodeChoice& codes) {
    QString sql = "select PKNO, AD, SOYAD, PS from KIMLIK where 1 = 1";
    db::Params params;
    for (int i = 0; i < 6; ++i)
        addCode(sql, params, codes, i);
    return dm.select(sql + " order by PS", params);
}

QVariant ManualMark(const Settings& settings) {
    const QString key = settings.value("ManuelIO/MenulCharecter", "E").toString().trimmed();
    return key.isEmpty() ? QVariant() : QVariant(key.left(1));
}

PairKey PairKeyFromRow(const db::Rows& rows, int row) {
    PairKey key;
    key.card = rows.value(row, "PKNO").toString();
    key.sira = rows.value(row, "SIRA").toInt();
    const QVariant g = rows.value(row, "GTARIH");
    const QVariant c = rows.value(row, "CTARIH");
    if (!g.isNull())
        key.entryDate = g.toDate();
    if (!c.isNull())
        key.exitDate = c.toDate();
    key.entryMinutes = rows.value(row, "GDAKIKA").toInt();
    key.exitMinutes = rows.value(row, "CDAKIKA").toInt();
    return key;
}

int JitteredMinutes(int minutes, int tolerance, const RandomSource& random) {
    if (tolerance <= 0)
        return minutes;
    // Kept inside the day: a time near midnight must not move to another date unnoticed.
    return std::clamp(minutes - tolerance + random(2 * tolerance), 0, 1439);
}

EntryExitRecords::EntryExitRecords(Session& session)
    : EntryExitRecords(session, ManualMark(Settings())) {}

EntryExitRecords::EntryExitRecords(Session& session, QVariant manualMark)
    : session(session), dm(session.database()), mark(std::move(manualMark)) {}

namespace {

void deletePair(db::Transaction& tr, const PairKey& p) {
    if (p.entryDate)
        tr.exec("delete from GIRCIK where PKNO = ? and SIRA = ? and GTARIH = ? and GDAKIKA = ?",
                {p.card, p.sira, *p.entryDate, p.entryMinutes});
    else
        tr.exec("delete from GIRCIK where PKNO = ? and SIRA = ? and CTARIH = ? and CDAKIKA = ?",
                {p.card, p.sira, p.exitDate ? QVariant(*p.exitDate) : QVariant(), p.exitMinutes});
}

} // namespace

void EntryExitRecords::remove(const PairKey& pair) {
    db::Transaction tr = dm.begin();
    deletePair(tr, pair);
    tr.commit();
    session.log(ActivityKind::EntryExitRecords, "Giriş Çıkış Silme. Kart No : " + pair.card +
                                                    " Tarih : " + dayText(pair.entryDate));
}

void EntryExitRecords::removeListed(const QList<PairKey>& pairs, const QDate& start,
                                    const QDate& end) {
    db::Transaction tr = dm.begin();
    for (const PairKey& p : pairs)
        deletePair(tr, p);
    tr.commit();
    logListedRemoval(start, end);
}

void EntryExitRecords::removePersonsPairs(const QString& card, const QDate& start,
                                          const QDate& end) {
    dm.exec("delete from GIRCIK where PKNO = ? and ((GTARIH >= ? and GTARIH <= ?) or "
            "(CTARIH >= ? and CTARIH <= ?))",
            {card, start, end, start, end});
    logListedRemoval(start, end);
}

void EntryExitRecords::logListedRemoval(const QDate& start, const QDate& end) {
    session.log(ActivityKind::EntryExitRecords,
                "Listedeki Giriş Çıkışlar Silindi. Başlangıç Tarihi : " + dayText(start) +
                    "Bitiş Tarihi : " + dayText(end));
}

void EntryExitRecords::removeAll() {
    dm.exec("delete from GIRCIK");
    session.log(ActivityKind::EntryExitRecords, "Tüm Giriş Çıkışlar Silindi...");
}

EntryExitProblem EntryExitRecords::checkBulkAdd(const BulkAddRequest& r) {
    const EntryExitProblem p = checkSides(r.entry, r.exit);
    if (p != EntryExitProblem::None)
        return p;
    return r.cards.isEmpty() ? EntryExitProblem::NoPerson : EntryExitProblem::None;
}

void EntryExitRecords::bulkAdd(const BulkAddRequest& r, RandomSource random,
                               const std::function<void(int)>& progress) {
    if (!random)
        random = clockSeededSource();
    const int entryTyped = typedMinutes(r.entry);
    const int exitTyped = typedMinutes(r.exit);
    for (int i = 0; i < r.cards.size(); ++i) {
        const int entry =
            entryTyped < 0 ? -1 : JitteredMinutes(entryTyped, r.entry.tolerance, random);
        const int exit = exitTyped < 0 ? -1 : JitteredMinutes(exitTyped, r.exit.tolerance, random);
        db::Transaction tr = dm.begin();
        addFor(tr, r.cards[i], sideValues(r.entry, entry, mark), sideValues(r.exit, exit, mark), r);
        tr.commit();
        if (progress)
            progress(i + 1);
    }
    session.log(ActivityKind::EntryExitRecords,
                "Giriş Çıkış Ekleme. Toplam Kayit : " + QString::number(r.cards.size()));
}

// A half pair on the typed dates is completed (its missing side only); otherwise a new pair.
void EntryExitRecords::addFor(db::Transaction& tr, const QString& card, const QVariantList& entry,
                              const QVariantList& exit, const BulkAddRequest& r) {
    const bool withEntry = !entry[0].isNull();
    const bool withExit = !exit[0].isNull();
    db::Rows half;
    if (withEntry && withExit)
        half = tr.select("select SIRA, GTARIH from GIRCIK where PKNO = ? and (GTARIH = ? or "
                         "CTARIH = ?) and (GTARIH is null or CTARIH is null) order by SIRA",
                         {card, r.entry.date, r.exit.date});
    else if (withExit)
        half = tr.select("select SIRA, GTARIH from GIRCIK where PKNO = ? and GTARIH = ? and "
                         "CTARIH is null order by SIRA",
                         {card, r.exit.date});
    else
        half = tr.select("select SIRA, GTARIH from GIRCIK where PKNO = ? and CTARIH = ? and "
                         "GTARIH is null order by SIRA",
                         {card, r.entry.date});
    if (half.empty()) {
        tr.exec("insert into GIRCIK (SIRA, PKNO, GTARIH, GSAAT, GDAKIKA, GTUR, TUS1, CTARIH, "
                "CSAAT, CDAKIKA, CTUR, TUS2, MKOD) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                db::Params{dm.nextRowNumber(tr, "GIRCIK"), card} + entry + exit +
                    db::Params{QStringLiteral("Bilinmiyor")});
        return;
    }
    // The found row is matched by its number: a night-shift exit dated the day after the
    // entry must land on the row that was found.
    const int sira = half.value(0, "SIRA").toInt();
    if (!half.value(0, "GTARIH").isNull())
        tr.exec("update GIRCIK set CTARIH = ?, CSAAT = ?, CDAKIKA = ?, CTUR = ?, TUS2 = ? "
                "where PKNO = ? and SIRA = ?",
                exit + db::Params{card, sira});
    else
        tr.exec("update GIRCIK set GTARIH = ?, GSAAT = ?, GDAKIKA = ?, GTUR = ?, TUS1 = ? "
                "where PKNO = ? and SIRA = ?",
                entry + db::Params{card, sira});
}

EntryExitProblem EntryExitRecords::checkCorrection(const CorrectionRequest& r) {
    return checkSides(r.entry, r.exit);
}

void EntryExitRecords::correct(const CorrectionRequest& r) {
    const PairKey& p = r.pair;
    const int entry = typedMinutes(r.entry);
    const int exit = typedMinutes(r.exit);
    // A side keeps its mark (null for a terminal side) unless its minutes changed.
    const bool entryChanged = !p.entryDate || entry != p.entryMinutes;
    const bool exitChanged = !p.exitDate || exit != p.exitMinutes;
    const db::Params values = sideValues(r.entry, entry, entryChanged ? mark : r.entryMark) +
                              sideValues(r.exit, exit, exitChanged ? mark : r.exitMark);
    const QString where = p.entryDate ? " where PKNO = ? and SIRA = ? and GTARIH = ?"
                                      : " where PKNO = ? and SIRA = ? and CTARIH = ?";
    const QVariant oldDay =
        p.entryDate ? QVariant(*p.entryDate) : (p.exitDate ? QVariant(*p.exitDate) : QVariant());
    dm.exec("update GIRCIK set GTARIH = ?, GSAAT = ?, GDAKIKA = ?, GTUR = ?, TUS1 = ?, "
            "CTARIH = ?, CSAAT = ?, CDAKIKA = ?, CTUR = ?, TUS2 = ?" +
                where,
            values + db::Params{p.card, p.sira, oldDay});
    session.log(ActivityKind::EntryExitRecords, "Giriş Çıkış Değiştirme. Kart No : " + p.card +
                                                    " Giriş Tarihi : " + dayText(p.entryDate) +
                                                    " Çıkış Tarihi : " + dayText(p.exitDate));
}

} // namespace attendance
