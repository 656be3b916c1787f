#include "PersonnelFixture.h"

#include "rules/CodeLists.h"

using personnel::PersonValues;

PersonnelFixture::PersonnelFixture() : s(t.dm()) {
    s.setUser("ADMIN");
    dm().exec("insert into GRUP (KOD, AD, TSAAT) values (1, 'Merkez', 13500)");
    dm().exec("insert into GRUP (KOD, AD, TSAAT) values (2, 'Vardiya', 0)");
    dm().exec("insert into BOLUM (KOD, AD) values (1, 'Üretim')");
    dm().exec("insert into BOLUM (KOD, AD) values (2, 'Depo')");
}

PersonValues PersonnelFixture::person(const QString& card, const QString& name,
                                      const QString& surname) const {
    return PersonValues{{"PKNO", card},
                        {"AD", name},
                        {"SOYAD", surname},
                        {"GRUP", 1},
                        {"BOLUM", 1},
                        {"IGTARIH", QDate(2020, 1, 6)},
                        {"DTARIH", QDate(1990, 5, 1)}};
}

void PersonnelFixture::addPerson(const QString& card, const QString& name, const QString& surname,
                                 const QDate& leftOn) {
    PersonValues p = person(card, name, surname);
    if (leftOn.isValid())
        p["ICTARIH"] = leftOn;
    personnel::PersonStore store(s);
    if (store.add(p, {}) != personnel::SaveCheck::Passed)
        throw std::runtime_error("person not added");
}

const QStringList& PersonnelFixture::dependentTables() {
    static const QStringList tables = {"GIRCIK",     "PUANTAJ",    "AVANS", "UCRETLER", "OZELIZIN",
                                       "PERPLANMES", "PERPLANTAT", "ODEME", "EXTGC",    "EXTHESAP"};
    return tables;
}

void PersonnelFixture::addDependentRows(const QString& card) {
    const QDate d(2024, 3, 1);
    dm().exec("insert into GIRCIK (SIRA, PKNO, GTARIH) values (?, ?, ?)",
              {dm().nextRowNumber("GIRCIK").toInt(), card, d});
    dm().exec("insert into PUANTAJ (PKNO, TARIH) values (?, ?)", {card, d});
    dm().exec("insert into AVANS (PKNO, TARIH, MIKTAR) values (?, ?, 10)", {card, d});
    dm().exec("insert into UCRETLER (PKNO, BASTAR, BITTAR) values (?, ?, ?)", {card, d, d});
    dm().exec("insert into OZELIZIN (SIRA, PKNO, TARIH) values (?, ?, ?)",
              {dm().nextRowNumber("OZELIZIN").toInt(), card, d});
    dm().exec("insert into PERPLANMES (PKNO, TARIH, MESAIKOD) values (?, ?, 1)", {card, d});
    dm().exec("insert into PERPLANTAT (PKNO, TARIH, TATILKOD) values (?, ?, 1)", {card, d});
    dm().exec("insert into ODEME (PKNO, BASTAR, BITTAR) values (?, ?, ?)", {card, d, d});
    dm().exec("insert into EXTGC (PKNO, GIRTAR) values (?, ?)", {card, d});
    dm().exec("insert into EXTHESAP (PKNO, TARIH) values (?, ?)", {card, d});
}

QMap<QString, int> PersonnelFixture::dependentRowCounts(const QString& card) {
    QMap<QString, int> counts;
    for (const QString& table : dependentTables())
        counts[table] =
            dm().scalar("select count(*) from " + table + " where PKNO = ?", {card}).toInt();
    return counts;
}

std::vector<int> PersonnelFixture::addPayrollFields(const QList<QPair<QString, QString>>& fields) {
    std::vector<int> codes;
    rules::PayrollFields store(dm());
    for (const auto& [name, shortName] : fields) {
        rules::PayrollField field;
        field.name = name;
        field.shortName = shortName;
        codes.push_back(store.create(field));
    }
    return codes;
}

void PersonnelFixture::addTimesheetDay(const QString& card, const QDate& day, QVariantMap columns) {
    columns["PKNO"] = card;
    columns["TARIH"] = day;
    InsertRow(dm(), "PUANTAJ", columns);
}

void PersonnelFixture::addWageRow(const QString& card, const QDate& start, const QDate& end,
                                  QVariantMap columns) {
    columns["PKNO"] = card;
    columns["BASTAR"] = start;
    columns["BITTAR"] = end;
    InsertRow(dm(), "UCRETLER", columns);
}
