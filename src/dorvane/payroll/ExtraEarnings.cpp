#include "payroll/ExtraEarnings.h"

namespace payroll {

const char* const kEntryCheckTitle = "Eksik Alan Bilgisi";
const char* const kEntryDoneTitle = "İşlem Sonucu";

namespace {

const char* const kInsert = "insert into AVANS (PKNO, TARIH, TURKOD, MIKTAR, VTARIH) "
                            "values (?, ?, ?, ?, ?)";

rules::ExtraKind kindOf(const db::Rows& rows, int r) {
    return {rows.value(r, "KOD").toInt(), rows.value(r, "TUR").toString(),
            rows.value(r, "ISARET").toString()};
}

db::Params insertValues(const QString& card, const QDate& date, const QDate& givenDate,
                        const rules::ExtraKind& kind, double amount) {
    return {card, date, kind.code, SignedAmount(kind.sign, amount), givenDate};
}

QDate dateOf(const QVariant& v) {
    return v.isNull() ? QDate() : v.toDate();
}

} // namespace

std::vector<rules::ExtraKind> KindsByName(TDmod& dm) {
    const db::Rows rows = dm.select("select KOD, TUR, ISARET from AVTUR order by TUR");
    std::vector<rules::ExtraKind> kinds;
    for (int r = 0; r < rows.size(); ++r)
        kinds.push_back(kindOf(rows, r));
    return kinds;
}

std::optional<rules::ExtraKind> KindByName(TDmod& dm, const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    const db::Rows rows = dm.select("select KOD, TUR, ISARET from AVTUR where TUR = ?", {name});
    if (rows.empty())
        return std::nullopt;
    return kindOf(rows, 0);
}

double SignedAmount(const QString& sign, double amount) {
    return sign.trimmed() == "-" ? -amount : amount;
}

std::optional<double> AmountFromText(const QString& text) {
    bool ok = false;
    const double v = QString(text.trimmed()).replace(',', '.').toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString EntryCheckMessage(EntryCheck check) {
    switch (check) {
    case EntryCheck::Passed:
        return {};
    case EntryCheck::KindMissing:
        return "Türü alnını boş bırakamazsınız. Lütfen tür seçiniz..!";
    case EntryCheck::RateMissing:
        return "Oranı alnını boş bırakamazsınız. Lütfen oran giriniz..!";
    case EntryCheck::AmountMissing:
        return "Verilecek Miktar alnını boş bırakamazsınız. Lütfen Verilecek Miktarı "
               "giriniz..!";
    case EntryCheck::PersonMissing:
        return "Eklem işleminin yapılabilmesi için enaz bir tane Personel seçmelisiniz..!";
    case EntryCheck::RowAmountMissing:
        return "Miktarı alanını boş bırakamazsınız. Lütfen miktarı alanını giriniz..!";
    case EntryCheck::RowKindMissing:
        return "Türü alanını boş bırakamazsınız. Lütfen türünü belirtiniz..!";
    }
    return {};
}

QString EntryDoneMessage(const QString& kindName) {
    return "Personel " + kindName + " giriş işlemi başarıyla tamamlandı..!";
}

EntryCheck CheckBulkEntry(const BulkEntry& entry) {
    if (!entry.kind)
        return EntryCheck::KindMissing;
    if (entry.rateMode && !entry.rate)
        return EntryCheck::RateMissing;
    if (!entry.rateMode && entry.amount == 0)
        return EntryCheck::AmountMissing;
    const bool anyCard = std::any_of(entry.cards.begin(), entry.cards.end(),
                                     [](const QString& c) { return !c.trimmed().isEmpty(); });
    if (!anyCard)
        return EntryCheck::PersonMissing;
    return EntryCheck::Passed;
}

std::optional<double> PersonAmount(const BulkEntry& entry, double salary) {
    if (!entry.rateMode)
        return entry.amount;
    if (!(salary > 0))
        return std::nullopt;
    return entry.rate.value_or(0) * salary / 100;
}

int AddBulkEntry(TDmod& dm, const BulkEntry& entry, const EntryProgress& progress) {
    const rules::ExtraKind& kind = entry.kind.value();
    const int total = int(entry.cards.size());
    int written = 0;
    for (int i = 0; i < total; ++i) {
        const QString card = entry.cards[i].trimmed();
        if (!card.isEmpty()) {
            const double salary =
                dm.scalar("select MAAS from KIMLIK where PKNO = ?", {card}).toDouble();
            if (const std::optional<double> amount = PersonAmount(entry, salary)) {
                dm.exec(kInsert, insertValues(card, entry.date, entry.givenDate, kind, *amount));
                ++written;
            }
        }
        if (progress && !progress(i + 1, total))
            break;
    }
    return written;
}

db::Rows SalaryList(TDmod& dm, SalaryListState state, SalaryListOrder order) {
    QString sql = "select PKNO, AD, SOYAD, IGTARIH, MAAS from KIMLIK";
    if (state == SalaryListState::Active)
        sql += " where ICTARIH is null";
    else if (state == SalaryListState::Left)
        sql += " where not ICTARIH is null";
    switch (order) {
    case SalaryListOrder::Card:
        sql += " order by PKNO";
        break;
    case SalaryListOrder::Name:
        sql += " order by AD collate PXW_TURK, SOYAD collate PXW_TURK, PKNO";
        break;
    case SalaryListOrder::Surname:
        sql += " order by SOYAD collate PXW_TURK, AD collate PXW_TURK, PKNO";
        break;
    }
    return dm.select(sql);
}

int AddCardAmounts(TDmod& dm, const QDate& date, const QDate& givenDate,
                   const rules::ExtraKind& kind, const QList<CardAmount>& amounts) {
    db::Transaction tr = dm.begin();
    db::Statement insert = tr.prepare(kInsert);
    int written = 0;
    for (const CardAmount& a : amounts) {
        if (a.card.trimmed().isEmpty())
            continue;
        insert.exec(insertValues(a.card.trimmed(), date, givenDate, kind, a.amount));
        ++written;
    }
    tr.commit();
    return written;
}

EntryCheck CheckAmountRow(const AmountRow& row) {
    if (row.amount == 0)
        return EntryCheck::RowAmountMissing;
    if (!row.kind)
        return EntryCheck::RowKindMissing;
    return EntryCheck::Passed;
}

void AddAmountRow(TDmod& dm, const QString& card, const AmountRow& row) {
    dm.exec(kInsert, insertValues(card, row.date, row.givenDate, row.kind.value(), row.amount));
}

void CorrectAmountRow(TDmod& dm, int kod, const AmountRow& row) {
    const rules::ExtraKind& kind = row.kind.value();
    dm.exec("update AVANS set TARIH = ?, MIKTAR = ?, VTARIH = ?, TURKOD = ? where KOD = ?",
            {row.date, SignedAmount(kind.sign, row.amount), row.givenDate, kind.code, kod});
}

void DeleteAmountRow(TDmod& dm, int kod) {
    dm.exec("delete from AVANS where KOD = ?", {kod});
}

void DeleteAmountRows(TDmod& dm, const QString& card, const QDate& start, const QDate& end) {
    dm.exec("delete from AVANS where PKNO = ? and TARIH >= ? and TARIH <= ?", {card, start, end});
}

AmountRow AmountRowFrom(const db::Rows& rows, int row) {
    AmountRow a;
    a.date = dateOf(rows.value(row, "TARIH"));
    a.givenDate = dateOf(rows.value(row, "VTARIH"));
    const double stored = rows.value(row, "MIKTAR").toDouble();
    a.amount = std::abs(stored);
    a.kind = rules::ExtraKind{rows.value(row, "TURKOD").toInt(), rows.value(row, "TUR").toString(),
                              stored < 0 ? "-" : "+"};
    return a;
}

} // namespace payroll
