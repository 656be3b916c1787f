#include "ImportFixture.h"

#include "common/Conversion.h"
#include "common/Win1254.h"
#include "terminals/SpecialCards.h"

#include <QDir>
#include <QFile>

using namespace terminals;

ImportFixture::ImportFixture() {
    type.name = "TEST";
    type.card = {1, 5};
    type.day = {7, 2};
    type.month = {10, 2};
    type.year = {13, 4};
    type.hour = {18, 2};
    type.minute = {21, 2};
    type.key = {24, 1};
    type.terminal = {26, 5};
    type.entryKeys = {"1", "", "", ""};
    type.exitKeys = {"2", "", "", ""};
    type.isDefault = true;
    TerminalTypes(dm()).add(type);
}

void ImportFixture::addGroup(int code, const QString& terminal, int windowStart, int windowEnd,
                             int dayTurn, int window) {
    QVariantList values{code, QStringLiteral("Grup %1").arg(code), terminal};
    for (int w = 1; w <= 5; ++w) {
        const bool given = w == window;
        values << (given ? windowStart : -1) << (given ? windowEnd : -1) << (given ? dayTurn : 0);
    }
    dm().exec("insert into grup(kod,ad,mkod,bassaat1,bitsaat1,gdsaat1,bassaat2,bitsaat2,gdsaat2,"
              "bassaat3,bitsaat3,gdsaat3,bassaat4,bitsaat4,gdsaat4,bassaat5,bitsaat5,gdsaat5) "
              "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              values);
}

void ImportFixture::addPerson(const QString& card, int group) {
    dm().exec("insert into kimlik(ps,pkno,ad,soyad,grup) values(?,?,?,?,?)",
              {card.toInt(), card, "Ad" + card, "Soyad", group});
}

void ImportFixture::addLeaveCard(const QString& card, const QString& period, int tolerance,
                                 int longest, int field) {
    SpecialCard c;
    c.card = card;
    c.kind = QString::fromUtf8(kLeaveCardKind);
    c.tolerance = tolerance;
    c.field = field;
    c.paid = QString::fromUtf8("Ücretli");
    c.excuse = "Hasta";
    c.longest = longest;
    c.period = period;
    c.autoExit = "-1";
    SpecialCards(dm()).add(c);
}

void ImportFixture::addDepartmentCard(const QString& card, int department, int tolerance) {
    SpecialCard c;
    c.card = card;
    c.kind = QString::fromUtf8(kDepartmentCardKind);
    c.tolerance = tolerance;
    c.field = department;
    SpecialCards(dm()).add(c);
}

void ImportFixture::addBand(int from, int to, int targetStart, int targetEnd, const QString& kind) {
    dm().exec("insert into saatyuv(kod,dakbas,saatbas,dakbit,saatbit,degbasdak,degbassaat,"
              "degbitdak,degbitsaat,tur) values(?,?,?,?,?,?,?,?,?,?)",
              {dm().largestValue("select max(kod) from saatyuv") + 1, from,
               MinutesToClockText(from), to, MinutesToClockText(to), targetStart,
               MinutesToClockText(targetStart), targetEnd, MinutesToClockText(targetEnd), kind});
}

QString ImportFixture::writeFile(const QStringList& lines, const QString& name) {
    const QString file = QDir(folder()).filePath(name);
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& l : lines)
        f.write(ToWin1254(l) + "\r\n"); // the code page of the terminals' files
    return file;
}

ImportResult ImportFixture::import(const QStringList& lines, bool keyMode, int tolerance) {
    return importFile(writeFile(lines), keyMode, tolerance);
}

ImportResult ImportFixture::importFile(const QString& file, bool keyMode, int tolerance,
                                       const ImportObserver& observer) {
    ImportOptions o;
    o.type = type;
    o.file = file;
    o.keyMode = keyMode;
    o.tolerance = tolerance;
    return TransactionImport(dm()).run(o, observer);
}

namespace {

// Each row as its cells after the first joined by blanks: null as "-", days as dd.mm.
QStringList rowTexts(const db::Rows& r) {
    QStringList out;
    for (int i = 0; i < r.size(); ++i) {
        QStringList cells;
        for (int c = 1; c < r.columns.size(); ++c) {
            const QVariant v = r.value(i, c);
            cells << (v.isNull()                       ? "-"
                      : v.typeId() == QMetaType::QDate ? v.toDate().toString("dd.MM")
                                                       : v.toString());
        }
        out << cells.join(' ');
    }
    return out;
}

} // namespace

QStringList ImportFixture::pairs() {
    return rowTexts(dm().select("select sira,pkno,gtarih,gsaat,gdakika,ctarih,csaat,cdakika,"
                                "mkod,bolum from gircik order by sira"));
}

QStringList ImportFixture::leaves() {
    return rowTexts(
        dm().select("select sira,pkno,tarih,bassaat,basdakika,bitsaat,bitdakika,suresaat,"
                    "suredakika,ebalan,tip,mazeret,otocik from ozelizin order by sira"));
}

QString Line(const QString& card, const QString& date, const QString& time, const QString& key,
             const QString& terminal) {
    return QStringLiteral("%1 %2 %3 %4 %5").arg(card, date, time, key, terminal);
}

terminals::TerminalType SbxLineType(const QString& name) {
    terminals::TerminalType t;
    t.name = name;
    t.terminal = {1, 3};
    t.card = {6, 5};
    t.key = {12, 1};
    t.year = {14, 4};
    t.month = {19, 2};
    t.day = {22, 2};
    t.hour = {25, 2};
    t.minute = {28, 2};
    t.entryKeys = {"1", "", "", ""};
    t.exitKeys = {"0", "", "", ""};
    return t;
}

terminals::TerminalType ZkBulkLineType(const QString& name) {
    terminals::TerminalType t;
    t.name = name;
    t.card = {1, 5};
    t.day = {7, 2};
    t.month = {10, 2};
    t.year = {13, 4};
    t.hour = {18, 2};
    t.minute = {21, 2};
    t.key = {31, 1};
    t.terminal = {24, 2};
    t.entryKeys = {"1", "", "", ""};
    t.exitKeys = {"2", "", "", ""};
    return t;
}
