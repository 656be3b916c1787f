#include "gatrova/engine/Transfer.h"

#include "gatrova/engine/GroupSettings.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace gatrova {

Micros ToMicros(double amount) {
    return std::llround(amount * 1e6);
}

std::optional<Micros> ParseStep(const QString& text) {
    static const QRegularExpression form("^(\\d*)(?:[.,](\\d{0,6}))?$");
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()) ||
        m.captured(1).size() > 9)
        return std::nullopt;
    const Micros whole = m.captured(1).toLongLong();
    const Micros fraction = m.captured(2).leftJustified(6, '0').toLongLong();
    const Micros step = whole * 1000000 + fraction;
    return step > 0 ? std::optional<Micros>(step) : std::nullopt;
}

Micros RoundWage(Micros wage, Micros step, const QString& direction) {
    if (wage <= step)
        return wage;
    const Micros remainder = wage % step;
    if (2 * remainder <= step || direction != "+")
        return wage - remainder;
    return wage - remainder + step;
}

double ToAmount(Micros value) {
    const Micros cents = (std::llabs(value) + 5000) / 10000;
    return double(value < 0 ? -cents : cents) / 100.0;
}

std::optional<QString> CheckTransfer(const TransferRequest& r) {
    if (!r.from.isValid() || !r.to.isValid() || !r.processDate.isValid() || !r.givenDate.isValid())
        return QString("Geçersiz tarih.");
    if (r.processDate < r.from || r.processDate > r.to)
        return QString("İşlem tarihi aktarılacak tarih aralığında içerisinde olmalıdır");
    if (!ParseStep(r.step))
        return QString("Ücret yuvarlaması sıfırdan büyük bir sayı olmalıdır (örnek: 0,01).");
    if (!r.cards.valid())
        return QString("Kart aralığı sayı olmalıdır.");
    return std::nullopt;
}

TransferResult TransferToPayroll(TDmod& dm, const TransferRequest& r) {
    if (const std::optional<QString> fault = CheckTransfer(r))
        throw db::DbError(*fault);
    const Micros step = *ParseStep(r.step);
    db::Params params = {r.from, r.to};
    QString sql = "select exthesap.pkno, sum(exthesap.ucret) as ucret, kimlik.grup from "
                  "exthesap left join kimlik on exthesap.pkno = kimlik.pkno where "
                  "exthesap.tarih >= ? and exthesap.tarih <= ?";
    sql += r.cards.condition(params);
    sql += r.filter.condition(params);
    sql += " group by exthesap.pkno, kimlik.grup order by exthesap.pkno";

    db::Transaction tr = dm.begin();
    const db::Rows rows = tr.select(sql, params);
    db::Statement kindOf = tr.prepare("select alan from extprm where grupid = ?");
    db::Statement remove =
        tr.prepare("delete from avans where pkno = ? and turkod = ? and tarih >= ? and tarih <= ?");
    db::Statement insert = tr.prepare(
        "insert into avans (pkno, tarih, vtarih, miktar, turkod) values (?, ?, ?, ?, ?)");
    TransferResult result;
    for (int i = 0; i < rows.size(); ++i) {
        const QString card = rows.value(i, 0).toString();
        const db::Rows kind = kindOf.select({rows.value(i, 2).toInt()});
        const int alan = kind.empty() ? 0 : kind.value(0, 0).toInt();
        remove.exec({card, alan, r.from, r.to});
        const Micros wage = ToMicros(rows.value(i, 1).toDouble());
        ++result.persons;
        if (wage <= 0)
            continue;
        insert.exec({card, r.processDate, r.givenDate,
                     ToAmount(-RoundWage(wage, step, r.direction)), alan});
        ++result.inserted;
    }
    tr.commit();
    return result;
}

} // namespace gatrova
