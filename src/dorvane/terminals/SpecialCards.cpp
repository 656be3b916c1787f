#include "terminals/SpecialCards.h"

namespace terminals {

const char* const kLeaveCardKind = "İzin Kartı";
const char* const kDepartmentCardKind = "Bölüm Değiştirme";

namespace {

const char* const kColumns = "KART,TOLERANS,KTUR,MAK,ALAN,ITUR,MAZERET,ISURE,ITIP,CIKIS";

template <typename T> QVariant orNull(const std::optional<T>& v) {
    return v ? QVariant(*v) : QVariant();
}

db::Params valuesOf(const SpecialCard& c) {
    return {c.card.trimmed(), c.tolerance,    c.kind,           orNull(c.longest),
            c.field,          orNull(c.paid), orNull(c.excuse), orNull(c.longest),
            orNull(c.period), c.autoExit};
}

std::optional<QString> textOrNull(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

} // namespace

SpecialCard SpecialCardFromRow(const db::Rows& rows, int row) {
    SpecialCard c;
    c.card = rows.value(row, "KART").toString();
    c.kind = rows.value(row, "KTUR").toString();
    c.tolerance = rows.value(row, "TOLERANS").toInt();
    c.field = rows.value(row, "ALAN").toInt();
    c.paid = textOrNull(rows.value(row, "ITUR"));
    c.excuse = textOrNull(rows.value(row, "MAZERET"));
    const QVariant longest = rows.value(row, "ISURE");
    if (!longest.isNull())
        c.longest = longest.toInt();
    c.period = textOrNull(rows.value(row, "ITIP"));
    c.autoExit = rows.value(row, "CIKIS").toString();
    return c;
}

SpecialCard NormalisedSpecialCard(SpecialCard card) {
    card.card = card.card.trimmed();
    if (!card.isLeaveCard()) {
        card.kind = QString::fromUtf8(kDepartmentCardKind);
        card.paid.reset();
        card.excuse.reset();
        card.longest.reset();
        card.period.reset();
    } else if (card.excuse) {
        card.excuse = card.excuse->left(15);
    }
    return card;
}

std::vector<SpecialCard> SpecialCards::list() {
    const db::Rows rows =
        dm.select(QStringLiteral("select %1 from mkart order by kart").arg(kColumns));
    std::vector<SpecialCard> out;
    for (int i = 0; i < rows.size(); ++i)
        out.push_back(SpecialCardFromRow(rows, i));
    return out;
}

std::optional<SpecialCard> SpecialCards::load(const QString& card) {
    const db::Rows rows =
        dm.select(QStringLiteral("select %1 from mkart where kart=?").arg(kColumns), {card});
    if (rows.empty())
        return std::nullopt;
    return SpecialCardFromRow(rows, 0);
}

SpecialCardProblem SpecialCards::check(const SpecialCard& card, const QString& current) {
    const QString number = card.card.trimmed();
    if (number.isEmpty())
        return SpecialCardProblem::EmptyCard;
    // Persons are compared by their numeric card number PS.
    bool numeric = false;
    const int ps = number.toInt(&numeric);
    if (numeric) {
        const bool person =
            current.isEmpty()
                ? !dm.select("select pkno from kimlik where ps=?", {ps}).empty()
                : !dm.select("select pkno from kimlik where ps=? and ps<>?", {ps, current.toInt()})
                       .empty();
        if (person)
            return SpecialCardProblem::PersonCard;
    }
    const bool taken =
        current.isEmpty()
            ? !dm.select("select kart from mkart where kart=?", {number}).empty()
            : !dm.select("select kart from mkart where kart=? and kart<>?", {number, current})
                   .empty();
    if (taken)
        return SpecialCardProblem::CardTaken;
    if (card.isLeaveCard() && card.field <= 0)
        return SpecialCardProblem::NoPayrollField;
    if (!card.isLeaveCard() && card.field <= 0)
        return SpecialCardProblem::NoDepartment;
    return SpecialCardProblem::None;
}

void SpecialCards::add(const SpecialCard& card) {
    dm.exec(QStringLiteral("insert into mkart(%1) values(?,?,?,?,?,?,?,?,?,?)").arg(kColumns),
            valuesOf(NormalisedSpecialCard(card)));
}

void SpecialCards::change(const QString& current, const SpecialCard& card) {
    dm.exec("update mkart set kart=?,tolerans=?,ktur=?,mak=?,alan=?,itur=?,mazeret=?,isure=?,"
            "itip=?,cikis=? where kart=?",
            valuesOf(NormalisedSpecialCard(card)) + db::Params{current});
}

void SpecialCards::remove(const QString& card) {
    dm.exec("delete from mkart where kart=?", {card});
}

void SpecialCards::removeAll() {
    dm.exec("delete from mkart");
}

} // namespace terminals
