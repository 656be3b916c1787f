/*
 * Stores personnel records in KIMLIK. Input values are first turned into their stored types. They
 * are then checked for required fields and card clashes, and inserted, updated or deleted inside
 * one transaction of the session's database. The photo is written by a separate update, and each
 * change is logged after commit. A card number change is carried to the dependent tables in the
 * same transaction, and a deletion clears those tables before the record.
 */
#include "personnel/PersonRecord.h"

#include <QDate>

#include <cmath>
#include <stdexcept>

namespace personnel {

namespace {

// Columns that NormalisedPerson converts by type; any column in none of these lists is stored as
// text.
const QStringList kMoneyColumns = {"MAAS", "NSUCRET", "MSUCRET", "EMAAS", "GYUCRET", "GYEMUCRET"};
const QStringList kDateColumns = {"IGTARIH", "ICTARIH", "DTARIH", "NCVTAR", "EVTAR"};
const QStringList kNumberColumns = {"PS",    "GRUP",  "SERVIS",  "SIRKET", "BOLUM",
                                    "DURUM", "GOREV", "KULIZIN", "CCKSAY"};

// Tables whose rows follow a person's card number when it changes, in the order they move.
const QStringList kRenumberedTables = {"GIRCIK",   "PUANTAJ",    "AVANS",      "UCRETLER",
                                       "OZELIZIN", "PERPLANMES", "PERPLANTAT", "ODEME"};
// Tables cleared when a person is deleted, in order; the record itself goes last.
const QStringList kDeletedTables = {"GIRCIK",     "PUANTAJ",    "AVANS", "UCRETLER", "OZELIZIN",
                                    "PERPLANMES", "PERPLANTAT", "ODEME", "EXTGC",    "EXTHESAP"};

// A blank or whitespace-only count becomes null, not 0.
QVariant countOrNull(const QVariant& v) {
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QVariant();
    return v.toInt();
}

QString logName(const PersonValues& p) {
    return p.value("AD").toString() + " " + p.value("SOYAD").toString();
}

} // namespace

const QStringList& PersonColumns() {
    // This order is the order of the INSERT columns and of the UPDATE assignments; RESIM is not
    // listed, so the photo is written only through storePhoto.
    static const QStringList columns = {
        "PS",      "PKNO",    "AD",        "SOYAD",    "GRUP",      "SERVIS",  "SIRKET",  "BOLUM",
        "DURUM",   "GOREV",   "IGTARIH",   "ICTARIH",  "MAAS",      "NSUCRET", "MSUCRET", "DYER",
        "DTARIH",  "IL",      "ILCE",      "CINSIYET", "CILTNO",    "KSIRANO", "SAYFANO", "NCVTAR",
        "NCVNED",  "KAYITNO", "VYER",      "BABAAD",   "ANAAD",     "MEDHAL",  "ASDURUM", "KGB",
        "UYRUK",   "ESINIF",  "EVILILCE",  "EBELGENO", "EVTAR",     "EKC",     "AYNO",    "ELBNO",
        "KULIZIN", "CCKSAY",  "EGTDURUM",  "YDIL",     "EVTEL",     "UALAN",   "SSKNO",   "UKNO",
        "BHNO",    "VKNO",    "ICIKSEBEB", "GYUCRET",  "GYEMUCRET", "GSM",     "ADRES",   "SICILNO",
        "EMAAS"};
    return columns;
}

PersonValues NormalisedPerson(const PersonValues& values) {
    PersonValues p;
    // Only PersonColumns are copied, so any other keys in values, RESIM among them, are dropped.
    for (const QString& column : PersonColumns()) {
        const QVariant v = values.value(column);
        // KULIZIN and CCKSAY are also in kNumberColumns; the count branch is tested before the
        // number branch, so a blank count becomes null instead of 0.
        if (kMoneyColumns.contains(column))
            p[column] = (v.isNull() || v.toDouble() == 0.0) ? QVariant() : QVariant(v.toDouble());
        else if (kDateColumns.contains(column))
            p[column] = v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
        else if (column == "KULIZIN" || column == "CCKSAY")
            p[column] = countOrNull(v);
        else if (kNumberColumns.contains(column))
            p[column] = v.isNull() ? QVariant() : QVariant(v.toInt());
        else
            p[column] = v.toString();
    }
    // PS is recomputed from the trimmed card and overrides any PS in values: "00012" gives 12,
    // while "12A" leaves PS null, which check turns into an exception.
    const QString card = values.value("PKNO").toString().trimmed();
    p["PKNO"] = card;
    bool ok = false;
    const int ps = card.toInt(&ok);
    p["PS"] = ok ? QVariant(ps) : QVariant();
    p["AYNO"] = p["AYNO"].toString().trimmed();
    p["ELBNO"] = p["ELBNO"].toString().trimmed();
    return p;
}

QString CapitalizedName(const QString& text) {
    QString out = text;
    // A character is capitalised only at the start or right after a space: "ali ışık" becomes "Ali
    // Işık" and "istanbul" becomes "İstanbul"; a letter after a hyphen keeps its case.
    for (int i = 0; i < out.size(); ++i) {
        if (i > 0 && out[i - 1] != QChar(' '))
            continue;
        const QChar c = out[i];
        if (c == QChar('i'))
            out[i] = QChar(0x0130);  // İ
        else if (c == QChar(0x0131)) // ı
            out[i] = QChar('I');
        else if (c.isLower())
            out[i] = c.toUpper();
    }
    return out;
}

std::optional<double> DerivedHourlyWage(double salary, bool groupFound,
                                        const QVariant& groupMinutes) {
    if (salary == 0.0)
        return std::nullopt;
    if (!groupFound)
        return salary;
    const int minutes = groupMinutes.toInt();
    // A null TSAAT reads as 0 and, like a negative value, gives no wage.
    if (minutes <= 0)
        return std::nullopt;
    // Example: 30000 over 13500 minutes (225 hours) is 133.333…, rounded to 133.33.
    return std::round(salary / (minutes / 60.0) * 100.0) / 100.0;
}

std::optional<double> DerivedHourlyWage(TDmod& dm, double salary, const QString& groupName) {
    // Only the first group row with that name is used; no row means the salary itself is returned.
    const db::Rows rows = dm.select("select TSAAT from GRUP where AD = ?", {groupName});
    return DerivedHourlyWage(salary, !rows.empty(), rows.empty() ? QVariant() : rows.value(0, 0));
}

SaveCheckMessage DescribeSaveCheck(SaveCheck check) {
    const QString missing = "Eksik Alan Adı";
    const QString conflict = "Alan Çakışması";
    switch (check) {
    case SaveCheck::Passed:
        return {};
    case SaveCheck::CardEmpty:
        return {missing,
                "Kart Numarası alanını boş bırakamazsınız. Lütfen kart numarasını giriniz..!",
                "PKNO"};
    case SaveCheck::NameEmpty:
        return {missing, "Adı alanını boş bırakamazsınız. Lütfen Personel Adını giriniz..!", "AD"};
    case SaveCheck::GroupMissing:
        return {missing, "Grubu alanını boş bırakamazsınız. Lütfen Personelin grubunu seçiniz..!",
                "GRUP"};
    case SaveCheck::DepartmentMissing:
        return {missing, "Bölümü alanını boş bırakamazsınız. Lütfen Personelin Bölümünü seçiniz..!",
                "BOLUM"};
    case SaveCheck::CardTaken:
        return {conflict,
                "Girmiş olduğunuz kart numarası personel kartı olarak kayıtlı. Lütfen kart "
                "numarasını değiştirin.",
                "PKNO"};
    case SaveCheck::SpecialCard:
        return {conflict,
                "Girmiş olduğunuz kart numarası daha önce mazeret kartı olarak tanımlanmış. "
                "Lütfen kart numarasını değiştirin.",
                "PKNO"};
    }
    return {};
}

SaveCheck PersonStore::check(const PersonValues& values, const QString& currentCard) {
    // Runs the checks on the normalised record in their own transaction and commits; the checks
    // only select.
    db::Transaction tr = session.database().begin();
    const SaveCheck result = check(tr, NormalisedPerson(values), currentCard);
    tr.commit();
    return result;
}

SaveCheck PersonStore::check(db::Transaction& tr, const PersonValues& p,
                             const QString& currentCard) {
    const QString card = p.value("PKNO").toString();
    if (card.isEmpty())
        return SaveCheck::CardEmpty;
    if (p.value("AD").toString().trimmed().isEmpty())
        return SaveCheck::NameEmpty;
    if (p.value("GRUP").isNull())
        return SaveCheck::GroupMissing;
    if (p.value("BOLUM").isNull())
        return SaveCheck::DepartmentMissing;
    // A card that does not read as a number throws std::invalid_argument instead of returning a
    // SaveCheck.
    if (p.value("PS").isNull())
        throw std::invalid_argument("Kart numarası yalnızca rakamlardan oluşmalıdır.");

    // The numeric card number decides, so "00012" and "12" are the same person card.
    QString takenSql = "select PKNO from KIMLIK where PS = ?";
    db::Params takenParams = {p.value("PS")};
    QString specialSql = "select KART from MKART where KART = ?";
    db::Params specialParams = {card};
    // When changing a record, the person's own current card is excluded, so keeping the card
    // passes. For KIMLIK it is compared as a number ("00012" excludes PS 12); for MKART it is
    // compared as text.
    if (!currentCard.isEmpty()) {
        takenSql += " and PS <> ?";
        takenParams << currentCard.toInt();
        specialSql += " and KART <> ?";
        specialParams << currentCard;
    }
    // A clash with another person's card is reported before a clash with a special card.
    if (!tr.select(takenSql, takenParams).empty())
        return SaveCheck::CardTaken;
    if (!tr.select(specialSql, specialParams).empty())
        return SaveCheck::SpecialCard;
    return SaveCheck::Passed;
}

SaveCheck PersonStore::add(const PersonValues& values, const PhotoChange& photo) {
    const PersonValues p = NormalisedPerson(values);
    db::Transaction tr = session.database().begin();
    // The check runs in the same transaction as the insert, so both see the same rows; on failure
    // the function returns before commit.
    const SaveCheck result = check(tr, p, {});
    if (result != SaveCheck::Passed)
        return result;

    const QStringList& columns = PersonColumns();
    db::Params params;
    for (const QString& column : columns)
        params << p.value(column);
    // One placeholder per column, matching params, which were built in column order.
    const QString marks = QStringList(columns.size(), "?").join(", ");
    tr.exec("INSERT INTO KIMLIK (" + columns.join(", ") + ") VALUES (" + marks + ")", params);
    // The photo is written after the insert because storePhoto updates the row found by card.
    storePhoto(tr, p.value("PKNO").toString(), photo);
    tr.commit();

    // Logged only after commit, so a save that fails or throws leaves no log entry.
    session.log(ActivityKind::PersonnelRecords,
                "Yeni Kart Açma. Kart No : " + p.value("PKNO").toString() + " " + logName(p));
    return SaveCheck::Passed;
}

SaveCheck PersonStore::change(const QString& currentCard, const PersonValues& values,
                              const PhotoChange& photo) {
    const PersonValues p = NormalisedPerson(values);
    db::Transaction tr = session.database().begin();
    const SaveCheck result = check(tr, p, currentCard);
    if (result != SaveCheck::Passed)
        return result;

    QStringList sets;
    db::Params params;
    for (const QString& column : PersonColumns()) {
        sets << column + " = ?";
        params << p.value(column);
    }
    params << currentCard;
    // If no row has currentCard, db::DbError is thrown before any renumbering.
    if (tr.exec("UPDATE KIMLIK SET " + sets.join(", ") + " WHERE PKNO = ?", params) == 0)
        throw db::DbError("Kart numarası " + currentCard + " olan personel bulunamadı.");

    const QString card = p.value("PKNO").toString();
    // Dependent rows move only when the card text changed; "12" to "00012" counts as a change even
    // though PS stays the same.
    if (card != currentCard)
        for (const QString& table : kRenumberedTables)
            tr.exec("UPDATE " + table + " SET PKNO = ? WHERE PKNO = ?", {card, currentCard});
    // The photo goes under the new card, since the record now carries it.
    storePhoto(tr, card, photo);
    tr.commit();

    session.log(ActivityKind::PersonnelRecords,
                "Kart Bilgisi Değiştirme. Kart No : " + card + " " + logName(p));
    return SaveCheck::Passed;
}

void PersonStore::storePhoto(db::Transaction& tr, const QString& card, const PhotoChange& photo) {
    if (photo.kind == PhotoChange::Keep)
        return;
    // An oversized photo throws before anything is written: 524288 bytes pass, 524289 do not. The
    // exception leaves add or change without a commit.
    if (photo.kind == PhotoChange::Replace && !PhotoSizeAccepted(photo.bytes.size()))
        throw std::invalid_argument("Resim 512 KB'dan büyük.");
    // Clear stores null; Replace stores the bytes.
    const QVariant picture =
        photo.kind == PhotoChange::Replace ? QVariant(photo.bytes) : QVariant();
    tr.exec("UPDATE KIMLIK SET RESIM = ? WHERE PKNO = ?", {picture, card});
}

void PersonStore::remove(const QString& card) {
    db::Transaction tr = session.database().begin();
    // The name is read before the deletes so the log can still name the person; an unknown card
    // deletes nothing and is logged with an empty name.
    const db::Rows person = tr.select("select AD, SOYAD from KIMLIK where PKNO = ?", {card});
    for (const QString& table : kDeletedTables)
        tr.exec("DELETE FROM " + table + " WHERE PKNO = ?", {card});
    tr.exec("DELETE FROM KIMLIK WHERE PKNO = ?", {card});
    tr.commit();

    const QString name = person.empty()
                             ? QString()
                             : person.value(0, 0).toString() + " " + person.value(0, 1).toString();
    session.log(ActivityKind::PersonnelRecords,
                "Personel Kartı Silme. Kart No : " + card + " " + name);
}

PersonValues PersonStore::read(const QString& card) {
    // select * brings every column, RESIM included, keyed by the column names the rows report.
    const db::Rows rows = session.database().select("select * from KIMLIK where PKNO = ?", {card});
    PersonValues p;
    if (rows.empty())
        return p;
    for (int c = 0; c < rows.columns.size(); ++c)
        p[rows.columns[c]] = rows.value(0, c);
    return p;
}

} // namespace personnel
