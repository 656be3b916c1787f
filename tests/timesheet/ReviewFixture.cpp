#include "ReviewFixture.h"

#include "rules/CodeLists.h"

ReviewFixture::ReviewFixture() {
    rules::PayrollFields fields(dm());
    for (int code = 1; code <= 7; ++code) {
        const bool overtime = code == 3 || code == 7;
        fields.create({0, "Alan " + QString::number(code), "A" + QString::number(code),
                       overtime ? "M" : "N", overtime ? 50 : 0, overtime ? 2 : 1});
    }
    dm().exec("insert into GRUP (KOD, AD) values (1, 'Merkez')");
    dm().exec("insert into BOLUM (KOD, AD) values (1, 'Üretim')");
    dm().exec("insert into BOLUM (KOD, AD) values (2, 'Depo')");
}

void ReviewFixture::addPerson(const QString& card, const QString& name, const QString& surname,
                              int department) {
    dm().exec("insert into KIMLIK (PS, PKNO, AD, SOYAD, GRUP, BOLUM) values (?, ?, ?, ?, 1, ?)",
              {card.toInt(), card, name, surname, department});
}

void ReviewFixture::addRow(const QString& card, const QDate& day, QVariantMap values) {
    values["PKNO"] = card;
    values["TARIH"] = day;
    InsertRow(dm(), "PUANTAJ", values);
}

QStringList ReviewFixture::listed(const timesheet::ReviewFilter& filter) {
    const db::Rows rows = timesheet::ReviewRows(dm(), filter, timesheet::OvertimeFields(dm()));
    QStringList out;
    for (int r = 0; r < rows.size(); ++r)
        out << rows.value(r, "PKNO").toString() + " " +
                   QString::number(rows.value(r, "TARIH").toDate().day());
    return out;
}
