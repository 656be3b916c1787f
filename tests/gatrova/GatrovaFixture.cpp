#include "GatrovaFixture.h"

#include "gatrova/engine/TerminalLayouts.h"

#include <QDir>
#include <QFile>

using namespace gatrova;

void GatrovaFixture::addGroup(int code, const QString& name, int dayTurn) {
    InsertRow(dm(), "GRUP", {{"KOD", code}, {"AD", name}, {"GDSAAT1", dayTurn}});
}

void GatrovaFixture::addPerson(const QString& card, int ps, int group, const QDate& hired,
                               const QDate& left, double normalWage, double overtimeWage) {
    QVariantMap row = {{"PS", ps},
                       {"PKNO", card},
                       {"AD", "Ad" + card},
                       {"SOYAD", "Soyad" + card},
                       {"GRUP", group},
                       {"NSUCRET", normalWage},
                       {"MSUCRET", overtimeWage}};
    if (hired.isValid())
        row["IGTARIH"] = hired;
    if (left.isValid())
        row["ICTARIH"] = left;
    InsertRow(dm(), "KIMLIK", row);
}

TerminalLayout GatrovaFixture::addLayout(int tolerance) {
    TerminalLayout l;
    l.name = "TEST";
    const std::pair<int, int> spans[kLayoutFieldCount] = {
        {1, 5}, {13, 4}, {10, 2}, {7, 2}, {18, 2}, {21, 2}, {24, 2}, {0, 0}, {0, 0}};
    for (int i = 0; i < kLayoutFieldCount; ++i)
        l.fields[size_t(i)] = {QString::number(spans[i].first), QString::number(spans[i].second)};
    l.transferFile = QDir(folder()).filePath("transfer.txt");
    l.tolerance = tolerance;
    TerminalLayouts(dm()).insert(l);
    return *TerminalLayouts(dm()).find(l.name);
}

QString GatrovaFixture::writeFile(const QStringList& lines) {
    const QString file = QDir(folder()).filePath("transfer.txt");
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& line : lines)
        f.write(line.toLatin1() + "\r\n");
    return file;
}

ImportResult GatrovaFixture::import(const TerminalLayout& layout) {
    TerminalImport import(dm(), QDir(folder()).filePath("Temp"), folder());
    return import.run(layout);
}

QStringList GatrovaFixture::periods(const QString& card) {
    const db::Rows rows = dm().select(
        "select girtar, girsaat, ciktar, ciksaat, srdak, isltar from extgc where pkno = ? "
        "order by girtar, girdak, ciktar, cikdak, extgcid",
        {card});
    QStringList result;
    for (int r = 0; r < rows.size(); ++r) {
        const auto day = [&](int c) { return rows.value(r, c).toDate().toString("dd.MM"); };
        result << QStringLiteral("%1 %2-%3 %4 %5 %6")
                      .arg(day(0), rows.value(r, 1).toString(), day(2), rows.value(r, 3).toString(),
                           rows.value(r, 4).toString(), day(5))
                      .simplified();
    }
    return result;
}

QStringList GatrovaFixture::results(const QString& card) {
    const db::Rows rows = dm().select("select tarih, kulsurdak, kessurdak, ucret from exthesap "
                                      "where pkno = ? order by tarih",
                                      {card});
    QStringList result;
    for (int r = 0; r < rows.size(); ++r)
        result << QStringLiteral("%1 %2 %3 %4")
                      .arg(rows.value(r, 0).toDate().toString("dd.MM"))
                      .arg(rows.value(r, 1).toInt())
                      .arg(rows.value(r, 2).toInt())
                      .arg(rows.value(r, 3).toDouble(), 0, 'f', 2);
    return result;
}

QString Line(const QString& card, const QString& day, const QString& time, const QString& seconds) {
    return card + " " + day + " " + time + ":" + seconds;
}
