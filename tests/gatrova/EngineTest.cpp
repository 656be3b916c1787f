#include "GatrovaFixture.h"

#include "gatrova/engine/Clock.h"
#include "gatrova/engine/Computation.h"
#include "gatrova/engine/GroupSettings.h"
#include "gatrova/engine/Periods.h"
#include "gatrova/engine/Persons.h"
#include "gatrova/engine/Reports.h"
#include "gatrova/engine/TerminalLayouts.h"
#include "gatrova/engine/Transfer.h"
#include "reports/TemplateFile.h"

#include "support/RunDays.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace gatrova;

namespace {

const QDate kMarch1(2024, 3, 1);

QStringList logLines(GatrovaFixture& f, const QString& name) {
    QFile file(QDir(f.folder()).filePath("Temp/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

TEST(GroupSettingsTest, BreaksParametersAndLayouts) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    GroupSettings s(f.dm());

    const struct {
        const char* name;
        const char* start;
        const char* end;
        bool accepted;
    } checks[] = {{"Öğle", "12:00", "13:00", true},
                  {"Sıfır", "13:00", "13:00", true},
                  {"Gece", "23:00", "01:00", false},
                  {"  ", "12:00", "13:00", false},
                  {"Boş", "__:__", "13:00", false}};
    for (const auto& c : checks)
        EXPECT_EQ(CheckBreak(c.name, c.start, c.end).isEmpty(), c.accepted) << c.name;
    EXPECT_THROW(CheckBreak("Harf", "1a:00", "13:00"), ConversionError);

    s.addBreak(1, "Öğle", "12:00", "13:00");
    s.addBreak(1, "Çay'ın", "9_:3_", "09:45");
    const db::Rows rows =
        f.dm().select("select molaad, bassaat, basdak, bitsaat, bitdak from extmola order by "
                      "basdak");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, 0).toString(), "Çay'ın");
    EXPECT_EQ(rows.value(0, 1).toString(), "09:30");
    EXPECT_EQ(rows.value(0, 2).toInt(), 570);
    EXPECT_EQ(rows.value(1, 1).toString(), "12:00");
    EXPECT_EQ(rows.value(1, 2).toInt(), 720);
    EXPECT_EQ(rows.value(1, 3).toString(), "13:00");
    EXPECT_EQ(rows.value(1, 4).toInt(), 780);

    // A group without parameters is computed with the defaults; saving gives it its row.
    EXPECT_FALSE(s.groups().at(0).hasParameters);
    EXPECT_EQ(s.parameters(1).limitType, DayTotal);
    GroupParameters p;
    p.group = 1;
    p.limitType = EachPeriod;
    p.kind = 3;
    p.wageChoice = NormalWage;
    p.allowance = ClockToMinutes("00:45");
    p.fixedWage = 99;
    s.saveParameters(p);
    p.allowance = ClockToMinutes("__:__");
    s.saveParameters(p);
    const db::Rows prm = f.dm().select("select grupid, sintip, alan, suradt, stducret from extprm");
    ASSERT_EQ(prm.size(), 1);
    EXPECT_EQ(prm.value(0, 1).toInt(), EachPeriod);
    EXPECT_EQ(prm.value(0, 3).toInt(), -1);
    EXPECT_EQ(prm.value(0, 4).toDouble(), -1.0);
    EXPECT_TRUE(s.groups().at(0).hasParameters);

    TerminalLayouts layouts(f.dm());
    TerminalLayout l;
    l.name = "Kapı 'A'";
    EXPECT_TRUE(CheckLayout(l).isEmpty());
    layouts.insert(l);
    l.id = layouts.find("Kapı 'A'")->id;
    l.tolerance = 7;
    l.fields[TerminalCode] = {"30", "2"};
    layouts.update(l);
    EXPECT_EQ(layouts.list().at(0), l);
    l.name = "   ";
    EXPECT_FALSE(CheckLayout(l).isEmpty());
}

TEST(ImportTest, LinesBecomePeriods) {
    const struct {
        const char* name;
        std::vector<QStringList> files; // imported one after another
        QStringList periods;
        int accepted, rejected;
        QStringList reasons = {}; // of the rejected lines: "reason: refused value"
    } cases[] = {
        {"pair and a new period",
         {{Line("00001", "01.03.2024", "08:00"), Line("00001", "01.03.2024", "08:30"),
           Line("00001", "01.03.2024", "09:00")}},
         {"01.03 08:00-01.03 08:30 30 01.03", "01.03 09:00- 01.03"},
         3,
         0},
        {"over midnight",
         {{Line("00001", "01.03.2024", "23:50"), Line("00001", "02.03.2024", "00:30")}},
         {"01.03 23:50-02.03 00:30 40 02.03"},
         2,
         0},
        {"earlier record opens its own period",
         {{Line("00001", "01.03.2024", "08:00")}, {Line("00001", "01.03.2024", "07:00")}},
         {"01.03 07:00- 01.03", "01.03 08:00- 01.03"},
         2,
         0},
        {"tolerance",
         {{Line("00001", "01.03.2024", "08:00", "10"), Line("00001", "01.03.2024", "08:00", "14"),
           Line("00001", "01.03.2024", "08:00", "16")}},
         {"01.03 08:00-01.03 08:00 0 01.03"},
         2,
         1,
         {"Kart Tekrarı: 00001 08:00"}},
        {"bad lines rejected",
         {{Line("00001", "31.02.2024", "08:00"), Line("99999", "01.03.2024", "08:00"),
           " 0001 01.03.2024 08:00:00", Line("00001", "01.03.2024", "3x:00"),
           Line("00001", "01.03.2024", "08:00", "x1"), Line("00001", "01.03.2024", "08:61"),
           Line("00001", "01.03.2024", "08:00", "75")}},
         {},
         0,
         7,
         // in the order handled: lines without a readable minute first
         {"Geçersiz Saat: 3x:00:00", "Geçersiz Tarih: 31.02.2024", "Tanımsız Kart: 99999",
          "Tanımsız Kart:  0001", "Geçersiz Saat: 08:00:x1", "Geçersiz Saat: 08:00:75",
          "Geçersiz Saat: 08:61:00"}},
        {"equal minutes keep file order",
         {{Line("00001", "01.03.2024", "08:00", "50"), Line("00001", "01.03.2024", "08:00", "20")}},
         {"01.03 08:00-01.03 08:00 0 01.03"},
         2,
         0},
    };
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addPerson("00001", 1, 1);
    const TerminalLayout l = f.addLayout(5);
    for (const auto& c : cases) {
        f.dm().exec("delete from extgc");
        ImportCounters counted;
        QStringList reasons;
        for (const QStringList& lines : c.files) {
            f.writeFile(lines);
            const ImportResult r = f.import(l);
            EXPECT_EQ(r.outcome, ImportOutcome::Completed) << c.name;
            counted.accepted += r.counters.accepted;
            counted.rejected += r.counters.rejected;
            for (const terminals::RejectedLine& rejected : r.rejectedLines) {
                reasons << rejected.reason + ": " + rejected.value;
                EXPECT_TRUE(lines.contains(rejected.line)) << rejected.line.toStdString();
            }
            EXPECT_EQ(QFileInfo(l.transferFile).size(), 0) << c.name;
        }
        EXPECT_EQ(f.periods("00001"), c.periods) << c.name;
        EXPECT_EQ(counted.accepted, c.accepted) << c.name;
        EXPECT_EQ(counted.rejected, c.rejected) << c.name;
        EXPECT_EQ(reasons, c.reasons) << c.name;
        if (QString(c.name) == "equal minutes keep file order") {
            EXPECT_EQ(f.dm().scalar("select girsan from extgc").toInt(), 8 * 3600 + 50);
        }
    }
}

TEST(ImportTest, SecondsAndLogs) {
    GatrovaFixture f;
    f.addGroup(1, "Gece", 360);
    f.addPerson("00001", 1, 1);
    const TerminalLayout l = f.addLayout(5);
    const QString invalid = Line("00001", "31.02.2024", "08:00");
    f.writeFile({Line("00001", "01.03.2024", "05:00", "07"), Line("00001", "01.03.2024", "07:00"),
                 invalid});
    const RunDays run;
    EXPECT_EQ(f.import(l).counters.accepted, 2);
    // The period started before the day-turn hour belongs to the day before.
    EXPECT_EQ(f.periods("00001"), QStringList{"01.03 05:00-01.03 07:00 120 29.02"});
    EXPECT_EQ(f.dm().scalar("select girsan from extgc").toInt(), 5 * 3600 + 7);
    EXPECT_EQ(logLines(f, "032024.txt").size(), 2);
    const QString errors =
        run.pick([](const QDate& d) { return "Err" + d.toString("MMyyyy") + ".txt"; },
                 [&](const QString& name) { return !logLines(f, name).isEmpty(); });
    EXPECT_EQ(logLines(f, errors), QStringList{invalid});
    // The logs hold card numbers and times of persons: readable by their owner alone.
    for (const QString& log : QStringList{"032024.txt", errors})
        EXPECT_EQ(QFile(QDir(f.folder()).filePath("Temp/" + log)).permissions() & 0x0077,
                  QFileDevice::Permissions())
            << log.toStdString();

    QFile::remove(l.transferFile);
    const ImportResult missing = f.import(l);
    EXPECT_EQ(missing.outcome, ImportOutcome::FileMissing);
    EXPECT_TRUE(missing.message.startsWith("\"" + l.transferFile + "\" İsimli dosya bulunamıyor."));
}

// An import that dies anywhere and is run again stores the periods of one complete run, and
// every line reaches a log exactly once.
TEST(ImportTest, InterruptedRunResumes) {
    QStringList lines;
    for (int day = 1; day <= 5; ++day)
        for (int card = 1; card <= 20; ++card)
            for (const char* t : {"08:00", "10:00", "10:20", "12:00", "12:45", "17:00"})
                lines << Line(QString("%1").arg(card, 5, 10, QChar('0')),
                              QString("%1.03.2024").arg(day, 2, 10, QChar('0')), t);
    const auto prepare = [](GatrovaFixture& f) {
        f.addGroup(1, "Üretim");
        for (int card = 1; card <= 20; ++card)
            f.addPerson(QString("%1").arg(card, 5, 10, QChar('0')), card, 1);
        return f.addLayout(5);
    };
    GatrovaFixture clean;
    const TerminalLayout cleanLayout = prepare(clean);
    clean.writeFile(lines);
    clean.import(cleanLayout);

    for (int stopAfter : {1, 150, 599}) {
        GatrovaFixture f;
        const TerminalLayout l = prepare(f);
        f.writeFile(lines);
        TerminalImport first(f.dm(), QDir(f.folder()).filePath("Temp"), f.folder());
        first.batchLines = 50;
        ImportObserver dying;
        dying.progress = [&](qint64 done, qint64, const ImportCounters&) {
            if (done == stopAfter)
                throw std::runtime_error("killed");
        };
        EXPECT_THROW(first.run(l, dying), std::runtime_error);
        const ImportResult second = f.import(l);
        EXPECT_EQ(second.resumed, stopAfter > 50) << stopAfter;
        for (int card : {1, 7, 20}) {
            const QString c = QString("%1").arg(card, 5, 10, QChar('0'));
            EXPECT_EQ(f.periods(c), clean.periods(c)) << stopAfter;
        }
        EXPECT_EQ(f.dm().scalar("select count(*) from extgc").toInt(), 300) << stopAfter;
        EXPECT_EQ(logLines(f, "032024.txt").size(), lines.size()) << stopAfter;
        EXPECT_EQ(f.dm().scalar("select count(*) from aktarimdurum").toInt(), 0);
    }
}

TEST(ManualPeriodTest, DialogChecksAndStores) {
    const struct {
        const char* name;
        QDate entryDay;
        const char* entry;
        QDate exitDay;
        const char* exit;
        PeriodField refused;
        const char* stored;
    } cases[] = {
        {"night", kMarch1, "22:00", kMarch1.addDays(1), "02:00", PeriodField::None,
         "01.03 22:00-02.03 02:00 240 01.03"},
        {"two days apart", kMarch1, "22:00", kMarch1.addDays(2), "02:00", PeriodField::ExitDay,
         nullptr},
        {"exit before entry day", kMarch1, "08:00", kMarch1.addDays(-1), "09:00",
         PeriodField::EntryDay, nullptr},
        {"exit before entry time", kMarch1, "09:00", kMarch1, "08:00", PeriodField::EntryTime,
         nullptr},
        {"both empty", kMarch1, "__:__", kMarch1.addDays(1), "__:__", PeriodField::EntryTime,
         nullptr},
        {"only an exit", kMarch1, "__:__", kMarch1, "17:00", PeriodField::None,
         "-01.03 17:00 01.03"},
        {"early entry", kMarch1, "05:00", kMarch1, "07:00", PeriodField::None,
         "01.03 05:00-01.03 07:00 120 29.02"},
    };
    {
        GatrovaFixture f;
        f.addGroup(1, "Gece", 360);
        f.addPerson("00001", 1, 1);
        for (const auto& c : cases) {
            f.dm().exec("delete from extgc");
            ManualPeriod p{0, "00001", 1, c.entryDay, c.entry, c.exitDay, c.exit};
            const PeriodCheck check = SaveManualPeriod(f.dm(), p);
            EXPECT_EQ(check.focus, c.refused) << c.name;
            EXPECT_EQ(f.periods("00001"), c.stored ? QStringList{c.stored} : QStringList{})
                << c.name;
        }
    }

    GatrovaFixture f;
    f.addGroup(1, "Gece", 0);
    f.addPerson("00001", 1, 1);
    f.addPerson("00002", 2, 1);
    for (const char* card : {"00001", "00002"})
        SaveManualPeriod(f.dm(), {0, card, 1, kMarch1, "08:00", kMarch1, "09:00"});
    const int id = f.dm().scalar("select min(extgcid) from extgc").toInt();
    SaveManualPeriod(f.dm(), {id, "00001", 1, kMarch1, "08:00", kMarch1, "08:10"});
    EXPECT_EQ(f.periods("00001"), QStringList{"01.03 08:00-01.03 08:10 10 01.03"});
    EXPECT_EQ(DeletePersonPeriods(f.dm(), "00001", kMarch1, kMarch1), 1);
    EXPECT_EQ(f.periods("00002").size(), 1);
}

TEST(ComputationTest, ResultsPerDay) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addGroup(2, "Depo");
    f.addPerson("00001", 1, 1, {}, {}, 30.0);
    f.addPerson("00002", 2, 2, kMarch1.addDays(3), {}, 12.0, 18.0);
    GroupSettings s(f.dm());
    s.addBreak(1, "Öğle", "12:00", "13:00");
    s.saveParameters({1, DayTotal, 4, NormalWage, 60, -1});
    s.saveParameters({2, EachPeriod, 5, FixedWage, 30, 60.0});
    const auto period = [&](const char* card, int day, const char* in, const char* out) {
        SaveManualPeriod(f.dm(), {0, card, 0, kMarch1.addDays(day), in, kMarch1.addDays(day), out});
    };
    period("00001", 0, "11:30", "12:30");
    period("00001", 0, "15:00", "15:40");
    period("00001", 1, "10:00", "10:00"); // length 0: no row
    period("00001", 2, "10:00", "10:30");
    for (int day : {0, 3, 4})
        for (auto [in, out] : {std::pair{"08:00", "08:20"}, {"09:00", "09:45"}, {"10:00", "11:30"}})
            period("00002", day, in, out);
    // A result from before the hiring day is removed by the next computation.
    InsertRow(f.dm(), "EXTHESAP", {{"PKNO", "00002"}, {"TARIH", kMarch1}, {"KULSURDAK", 5}});

    EXPECT_EQ(ComputePerson(f.dm(), "00001", kMarch1, kMarch1.addDays(2)), 2);
    EXPECT_EQ(f.results("00001"), (QStringList{"01.03 100 10 5.00", "03.03 30 0 0.00"}));
    EXPECT_EQ(ComputePerson(f.dm(), "00001", kMarch1, kMarch1), 1); // a range of one day
    EXPECT_EQ(f.results("00001").size(), 2);

    EXPECT_EQ(ComputePerson(f.dm(), "00002", kMarch1, kMarch1.addDays(9)), 2);
    EXPECT_EQ(f.results("00002"), (QStringList{"04.03 155 75 75.00", "05.03 155 75 75.00"}));
    EXPECT_EQ(ComputePerson(f.dm(), "", kMarch1, kMarch1), 0);
    EXPECT_EQ(ComputePersons(f.dm(), {"00001", "", "00002"}, kMarch1, kMarch1.addDays(9), {}, 2),
              4);
    EXPECT_EQ(f.results("00002").size(), 2);
    EXPECT_EQ(CardsInRange(f.dm(), "2", ""), QStringList{"00002"});
    const db::Rows totals = PersonResultTotals(f.dm(), "00002", kMarch1, kMarch1.addDays(9));
    EXPECT_EQ(totals.value(0, "KESSUR").toInt(), 150);
}

TEST(TransferTest, DeductionsIntoPayroll) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    for (int ps : {50, 100, 150})
        f.addPerson(QString("%1").arg(ps, 5, 10, QChar('0')), ps, 1);
    f.addPerson("O'Nil", 60, 1);
    GroupSettings(f.dm()).saveParameters({1, DayTotal, 4, NormalWage, 0, -1});
    const auto result = [&](const QString& card, int day, double wage) {
        InsertRow(f.dm(), "EXTHESAP",
                  {{"PKNO", card}, {"TARIH", kMarch1.addDays(day)}, {"UCRET", wage}});
    };
    result("00050", 0, 12.340);
    result("00050", 1, 0.006); // 12.346 together
    result("00100", 0, 12.344);
    result("00150", 0, 12.349);
    result("O'Nil", 0, 0.0);
    InsertRow(f.dm(), "AVANS",
              {{"PKNO", "O'Nil"}, {"TARIH", kMarch1}, {"MIKTAR", -3.0}, {"TURKOD", 4}});

    TransferRequest r;
    r.from = kMarch1;
    r.to = kMarch1.addDays(30);
    r.processDate = kMarch1.addDays(30);
    r.givenDate = kMarch1.addDays(35);
    const auto amounts = [&] {
        QStringList list;
        const db::Rows rows =
            f.dm().select("select pkno, miktar, turkod, tarih, vtarih from avans order by pkno");
        for (int i = 0; i < rows.size(); ++i)
            list << QStringLiteral("%1 %2 %3")
                        .arg(rows.value(i, 0).toString())
                        .arg(rows.value(i, 1).toDouble(), 0, 'f', 2)
                        .arg(rows.value(i, 2).toInt());
        return list;
    };
    EXPECT_EQ(TransferToPayroll(f.dm(), r).inserted, 3);
    EXPECT_EQ(amounts(), (QStringList{"00050 -12.35 4", "00100 -12.34 4", "00150 -12.35 4"}));
    r.direction = "-";
    TransferToPayroll(f.dm(), r);
    EXPECT_EQ(amounts(), (QStringList{"00050 -12.34 4", "00100 -12.34 4", "00150 -12.34 4"}));

    // One bound alone is an upper bound, whichever box holds it.
    for (const CardRange& cards : {CardRange{"100", ""}, CardRange{"", "100"}}) {
        f.dm().exec("delete from avans");
        r.cards = cards;
        EXPECT_EQ(TransferToPayroll(f.dm(), r).inserted, 2);
        EXPECT_EQ(amounts(), (QStringList{"00050 -12.34 4", "00100 -12.34 4"}));
    }
    r.cards = {"100", "150"};
    f.dm().exec("delete from avans");
    EXPECT_EQ(TransferToPayroll(f.dm(), r).inserted, 2);

    r.processDate = kMarch1.addDays(-1);
    EXPECT_EQ(*CheckTransfer(r), "İşlem tarihi aktarılacak tarih aralığında içerisinde olmalıdır");
    EXPECT_THROW(TransferToPayroll(f.dm(), r), db::DbError);
}

TEST(TransferTest, ZeroWageRemovesTheEarlierTransfer) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addPerson("O'Nil", 60, 1);
    GroupSettings(f.dm()).saveParameters({1, DayTotal, 4, NormalWage, 0, -1});
    InsertRow(f.dm(), "EXTHESAP", {{"PKNO", "O'Nil"}, {"TARIH", kMarch1}, {"UCRET", 0.0}});
    InsertRow(f.dm(), "AVANS",
              {{"PKNO", "O'Nil"}, {"TARIH", kMarch1}, {"MIKTAR", -3.0}, {"TURKOD", 4}});
    InsertRow(f.dm(), "AVANS",
              {{"PKNO", "O'Nil"}, {"TARIH", kMarch1}, {"MIKTAR", -9.0}, {"TURKOD", 2}});
    TransferRequest r{kMarch1, kMarch1.addDays(30), kMarch1, kMarch1};
    const TransferResult done = TransferToPayroll(f.dm(), r);
    EXPECT_EQ(done.persons, 1);
    EXPECT_EQ(done.inserted, 0);
    EXPECT_EQ(f.dm().scalar("select count(*) from avans where turkod = 4").toInt(), 0);
    EXPECT_EQ(f.dm().scalar("select count(*) from avans where turkod = 2").toInt(), 1);
}

TEST(PersonsTest, SearchOrderAndRange) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addPerson("00002", 2, 1);
    f.addPerson("00001", 1, 1);
    f.dm().exec("update kimlik set ad = ? where pkno = ?", {"D'Angelo", "00002"});
    EXPECT_EQ(PersonList(f.dm(), SearchField::Name, "D'A", PersonOrder::Card).size(), 1);
    EXPECT_EQ(PersonList(f.dm(), SearchField::Name, "%", PersonOrder::Card).size(), 0);
    const db::Rows all = PersonList(f.dm(), SearchField::Card, "", PersonOrder::Card);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.value(0, "PKNO").toString(), "00001");

    EXPECT_EQ(DefaultRange(f.dm(), QDate(2024, 2, 10)),
              std::make_pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    InsertRow(f.dm(), "DONEM",
              {{"KOD", 1},
               {"AD", "Şubat"},
               {"BASTAR", QDate(2024, 1, 26)},
               {"BITTAR", QDate(2024, 2, 25)}});
    EXPECT_EQ(DefaultRange(f.dm(), QDate(2024, 2, 10)),
              std::make_pair(QDate(2024, 1, 26), QDate(2024, 2, 25)));
}

TEST(ReportsTest, GeneralReportGroupsAndFilters) {
    GatrovaFixture f;
    f.addGroup(1, "Üretim");
    f.addGroup(2, "Depo");
    f.addPerson("00001", 1, 1);
    f.addPerson("00002", 2, 2);
    for (auto [card, excess] : {std::pair{"00001", 10}, {"00001", 0}, {"00002", 0}})
        InsertRow(f.dm(), "EXTHESAP",
                  {{"PKNO", card},
                   {"TARIH", kMarch1},
                   {"KULSURDAK", 60},
                   {"KESSURDAK", excess},
                   {"UCRET", excess * 0.5}});
    GeneralReportRequest r{kMarch1, kMarch1};
    EXPECT_EQ(GeneralReport(f.dm(), r).rows.size(), 2);
    r.type = ResultType::OverAllowance;
    const reports::ReportInput over = GeneralReport(f.dm(), r);
    ASSERT_EQ(over.rows.size(), 1);
    EXPECT_EQ(over.rows.value(0, "KESSUR").toInt(), 10);
    r.type = ResultType::All;
    r.grouping = 6;
    r.filter.codes[OrgGroup] = {2};
    const reports::ReportInput grouped = GeneralReport(f.dm(), r);
    ASSERT_EQ(grouped.rows.size(), 1);
    EXPECT_EQ(grouped.rows.value(0, "AD").toString(), "Depo");
    EXPECT_EQ(grouped.variables.value("GRUPLAMA").toString(), "Grup");
    EXPECT_EQ(GeneralReportTemplate(r), "HesapSonucGrup.frf");

    // Every template prepares over its data.
    const QString folder = SourcePath("Report");
    r.filter = {};
    for (const auto& [name, input] :
         {std::pair{QString(kPeriodsTemplate),
                    PersonPeriodsReport(f.dm(), "00001", kMarch1, kMarch1)},
          {QString(kResultsTemplate), PersonResultsReport(f.dm(), "00001", kMarch1, kMarch1)},
          {QString("HesapSonucGrup.frf"), GeneralReport(f.dm(), r)}}) {
        const reports::PreparedReport report =
            PrepareTemplate(reports::FindTemplate(folder, name), input);
        EXPECT_GE(report.pages.size(), 1u) << name.toStdString();
    }
    r.grouping = 0;
    const reports::PreparedReport plain = PrepareTemplate(
        reports::FindTemplate(folder, GeneralReportTemplate(r)), GeneralReport(f.dm(), r));
    EXPECT_TRUE(plain.pageText(0).join("\n").contains("Ad00002"))
        << plain.pageText(0).join("\n").toStdString();
}
