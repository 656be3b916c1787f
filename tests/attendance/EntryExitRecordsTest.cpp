#include "attendance/EntryExitRecords.h"
#include "core/ActivityLog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace attendance;

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

QDate day(int d) {
    return QDate(2026, 3, d);
}

QString text(const QVariant& v) {
    if (v.isNull())
        return "-";
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate().toString("dd.MM");
    return v.toString();
}

// Persons 00001 Ali (group 1, Uretim), 00002 Veli (group 2, Idari), 00010 Ayse (group 1,
// Idari) and five pairs, numbered as the comments say.
class EntryExitTest : public ::testing::Test {
protected:
    EntryExitTest() : session(db.dm()), records(session, QVariant("E")) {
        session.setUser("ADMIN");
        dm().exec("insert into GRUP (KOD, AD) values (1, 'Grup A')");
        dm().exec("insert into GRUP (KOD, AD) values (2, 'Grup B')");
        dm().exec("insert into BOLUM (KOD, AD) values (1, 'Idari')");
        dm().exec("insert into BOLUM (KOD, AD) values (2, 'Uretim')");
        person(1, "Ali", 1, 2);
        person(2, "Veli", 2, 1);
        person(10, "Ayse", 1, 1);
    }

    TDmod& dm() { return db.dm(); }

    void person(int ps, const QString& name, int group, int department) {
        dm().exec("insert into KIMLIK (PS, PKNO, AD, SOYAD, GRUP, BOLUM) values (?, ?, ?, ?, ?, ?)",
                  {ps, QString("%1").arg(ps, 5, 10, QChar('0')), name, "Soyad", group, department});
    }

    void pair(int sira, const QString& card, int gday, int gmin, int cday, int cmin) {
        auto date = [](int d) { return d ? QVariant(day(d)) : QVariant(); };
        auto minutes = [](int d, int m) { return d ? QVariant(m) : QVariant(); };
        auto clock = [](int d, int m) { return d ? QVariant(MinutesText(m)) : QVariant(); };
        dm().exec("insert into GIRCIK (SIRA, PKNO, GTARIH, GSAAT, GDAKIKA, CTARIH, CSAAT, CDAKIKA, "
                  "MKOD) values (?, ?, ?, ?, ?, ?, ?, ?, 'T1')",
                  {sira, card, date(gday), clock(gday, gmin), minutes(gday, gmin), date(cday),
                   clock(cday, cmin), minutes(cday, cmin)});
    }

    static QString MinutesText(int m) {
        return QString("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0'));
    }

    void standardPairs() {
        pair(1, "00001", 1, 480, 1, 1020);
        pair(2, "00002", 1, 470, 0, 0);
        pair(3, "00010", 0, 0, 2, 1000);
        pair(4, "00001", 2, 500, 2, 1030);
        pair(5, "00002", 5, 480, 5, 1000);
    }

    // Every pair as "SIRA PKNO GTARIH GSAAT GDAKIKA GTUR | CTARIH CSAAT CDAKIKA CTUR MKOD".
    QStringList pairs() {
        QStringList out;
        const db::Rows r = dm().select("select * from GIRCIK order by SIRA");
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (const char* c : {"SIRA", "PKNO", "GTARIH", "GSAAT", "GDAKIKA", "GTUR", "TUS1"})
                cells << text(r.value(i, c));
            cells << "|";
            for (const char* c : {"CTARIH", "CSAAT", "CDAKIKA", "CTUR", "TUS2", "MKOD"})
                cells << text(r.value(i, c));
            out << cells.join(' ');
        }
        return out;
    }

    QStringList logLines() {
        QStringList out;
        for (const ActivityRecord& r : ReadActivityLog(ActivityLogPath("ADMIN")))
            if (r.kind == qint32(ActivityKind::EntryExitRecords))
                out << r.message;
        return out;
    }

    PairKey key(int sira) {
        const db::Rows r = dm().select("select * from GIRCIK where SIRA = ?", {sira});
        return PairKeyFromRow(r, 0);
    }

    TestDatabase db;
    Session session;
    EntryExitRecords records;
};

// ---------------------------------------------------------------- list

struct FilterCase {
    const char* name;
    std::function<void(EntryExitFilter&)> set;
    QList<int> expected; // SIRA in listed order
};

class EntryExitFilterTest : public EntryExitTest,
                            public ::testing::WithParamInterface<FilterCase> {};

TEST_P(EntryExitFilterTest, ListsTheMatchingPairsInOrder) {
    standardPairs();
    EntryExitFilter f;
    f.start = day(1);
    f.end = day(2);
    GetParam().set(f);
    const db::Rows rows = ListEntryExits(dm(), f);
    QList<int> listed;
    for (int i = 0; i < rows.size(); ++i)
        listed << rows.value(i, "SIRA").toInt();
    EXPECT_EQ(listed, GetParam().expected);
}

using O = EntryExitOrder;
INSTANTIATE_TEST_SUITE_P(
    FiltersAndOrders, EntryExitFilterTest,
    ::testing::Values(
        // Firebird puts nulls first in an ascending order.
        FilterCase{"DateTimeCard", [](auto&) {}, {3, 2, 1, 4}},
        FilterCase{"CardDateTime", [](auto& f) { f.order = O::CardDateTime; }, {1, 4, 2, 3}},
        FilterCase{"NameDateTime", [](auto& f) { f.order = O::NameDateTime; }, {1, 4, 3, 2}},
        FilterCase{
            "DepartmentDateTime", [](auto& f) { f.order = O::DepartmentDateTime; }, {3, 2, 1, 4}},
        FilterCase{"OtherRange", [](auto& f) { f.start = f.end = day(5); }, {5}},
        FilterCase{"NameStart", [](auto& f) { f.name = "Ve"; }, {2}},
        FilterCase{"CardFromWithoutEnd", [](auto& f) { f.cardFrom = 2; }, {3, 2}},
        FilterCase{"CardRange",
                   [](auto& f) {
                       f.cardFrom = 1;
                       f.cardTo = 2;
                   },
                   {2, 1, 4}},
        FilterCase{"NoEntry", [](auto& f) { f.press = MissingPress::NoEntry; }, {3}},
        FilterCase{"NoExit", [](auto& f) { f.press = MissingPress::NoExit; }, {2}},
        FilterCase{"NoEntryOrExit", [](auto& f) { f.press = MissingPress::NoEntryOrExit; }, {3, 2}},
        FilterCase{"EntryAfter",
                   [](auto& f) {
                       f.entry = {490, false};
                   },
                   {4}},
        FilterCase{"EntryBeforeIncludesTheMinute",
                   [](auto& f) {
                       f.entry = {480, true};
                   },
                   {2, 1}},
        FilterCase{"ExitBefore",
                   [](auto& f) {
                       f.exit = {1000, true};
                   },
                   {3}},
        FilterCase{"ExitAfter",
                   [](auto& f) {
                       f.exit = {1020, false};
                   },
                   {1, 4}},
        FilterCase{"Group", [](auto& f) { f.codes[0] = 2; }, {2}},
        FilterCase{"Department", [](auto& f) { f.codes[1] = 1; }, {3, 2}},
        FilterCase{"CompanyNoneMatches", [](auto& f) { f.codes[5] = 9; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- delete

TEST_F(EntryExitTest, DeletesOnePairOnlyWhileItIsAsListed) {
    standardPairs();
    PairKey stale = key(4);
    stale.entryMinutes = 501;
    records.remove(stale);
    EXPECT_EQ(pairs().size(), 5);

    records.remove(key(1));
    records.remove(key(3)); // exit only: found by its exit
    EXPECT_EQ(pairs().size(), 3);
    // Logged as asked, also when the pair had changed meanwhile.
    EXPECT_EQ(logLines(), QStringList({"Giriş Çıkış Silme. Kart No : 00001 Tarih : 02.03.2026",
                                       "Giriş Çıkış Silme. Kart No : 00001 Tarih : 01.03.2026",
                                       "Giriş Çıkış Silme. Kart No : 00010 Tarih : "}));
}

TEST_F(EntryExitTest, DeletesOnePersonsPairsWhoseEntryOrExitDayIsInTheRange) {
    standardPairs();
    records.removePersonsPairs("00002", day(1), day(4)); // the pair of day 5 stays
    records.removePersonsPairs("00010", day(2), day(2)); // found by its exit day
    QStringList left;
    for (const QString& p : pairs())
        left << p.section(' ', 0, 1);
    EXPECT_EQ(left, QStringList({"1 00001", "4 00001", "5 00002"}));
    EXPECT_EQ(logLines(), QStringList({"Listedeki Giriş Çıkışlar Silindi. Başlangıç Tarihi : "
                                       "01.03.2026Bitiş Tarihi : 04.03.2026",
                                       "Listedeki Giriş Çıkışlar Silindi. Başlangıç Tarihi : "
                                       "02.03.2026Bitiş Tarihi : 02.03.2026"}));
}

TEST_F(EntryExitTest, DeletesTheListedPairsAndThenAll) {
    standardPairs();
    EntryExitFilter f;
    f.start = f.end = day(1);
    const db::Rows listed = ListEntryExits(dm(), f);
    QList<PairKey> keys;
    for (int i = 0; i < listed.size(); ++i)
        keys << PairKeyFromRow(listed, i);
    records.removeListed(keys, day(1), day(1));
    EXPECT_EQ(CountAllEntryExits(dm()), 3);

    records.removeAll();
    EXPECT_EQ(CountAllEntryExits(dm()), 0);
    EXPECT_EQ(logLines(), QStringList({"Listedeki Giriş Çıkışlar Silindi. Başlangıç Tarihi : "
                                       "01.03.2026Bitiş Tarihi : 01.03.2026",
                                       "Tüm Giriş Çıkışlar Silindi..."}));
}

// ---------------------------------------------------------------- bulk add

TEST(JitteredMinutesTest, DrawsWithinTheToleranceAndStaysInTheDay) {
    struct Case {
        int minutes, tolerance, draw, expected;
    } cases[] = {
        {480, 5, 0, 475}, {480, 5, 9, 484}, {480, 0, 3, 480}, {2, 5, 0, 0}, {1437, 5, 9, 1439}};
    for (const Case& c : cases) {
        int bound = -1;
        const int m = JitteredMinutes(c.minutes, c.tolerance, [&](int b) {
            bound = b;
            return c.draw;
        });
        EXPECT_EQ(m, c.expected) << c.minutes << " " << c.tolerance;
        if (c.tolerance > 0) {
            EXPECT_EQ(bound, 2 * c.tolerance);
        }
    }
}

TEST(BulkAddCheckTest, RefusesInOrder) {
    struct Case {
        int entryDay, exitDay;
        const char *entry, *exit;
        bool persons;
        EntryExitProblem expected;
    } cases[] = {
        {1, 3, "", "", false, EntryExitProblem::ExitTooLate},
        {2, 1, "08:00", "", true, EntryExitProblem::ExitBeforeEntry},
        {1, 2, "", "", true, EntryExitProblem::NoTime},
        {1, 1, "25:00", "", true, EntryExitProblem::InvalidTime},
        {1, 1, "08:00", "", false, EntryExitProblem::NoPerson},
        {1, 2, "22:00", "06:00", true, EntryExitProblem::None},
    };
    for (const Case& c : cases) {
        BulkAddRequest r{{day(c.entryDay), c.entry, 0}, {day(c.exitDay), c.exit, 0}, {}};
        if (c.persons)
            r.cards << "00001";
        EXPECT_EQ(EntryExitRecords::checkBulkAdd(r), c.expected) << c.entry << " " << c.exit;
    }
}

TEST_F(EntryExitTest, BulkAddOfAnExitClosesTheOpenEntryOrAddsAnExitOnlyPair) {
    pair(1, "00002", 1, 470, 0, 0);
    BulkAddRequest r{{day(1), "", 0}, {day(1), "17:00", 5}, {"00002", "00001"}};
    QList<int> done;
    int draws = 0;
    records.bulkAdd(
        r, [&](int) { return draws++; }, [&](int n) { done << n; });
    EXPECT_EQ(pairs(), QStringList({"1 00002 01.03 07:50 470 - - | 01.03 16:55 1015 E - T1",
                                    "2 00001 - - - - - | 01.03 16:56 1016 E - Bilinmiyor"}));
    EXPECT_EQ(done, QList<int>({1, 2}));
    EXPECT_EQ(logLines(), QStringList({"Giriş Çıkış Ekleme. Toplam Kayit : 2"}));
}

TEST_F(EntryExitTest, BulkAddCompletesHalfPairsOrAddsWholeOnes) {
    pair(1, "00001", 0, 0, 1, 1020);   // exit only: an entry on its day completes it
    pair(2, "00002", 1, 1320, 0, 0);   // night entry: the exit of the next day lands on it
    pair(3, "00010", 1, 480, 1, 1000); // whole: a new pair
    BulkAddRequest entryOnly{{day(1), "08:00", 0}, {day(1), "", 0}, {"00001"}};
    records.bulkAdd(entryOnly, [](int) { return 0; });
    BulkAddRequest both{{day(1), "22:00", 0}, {day(2), "06:00", 0}, {"00002", "00010"}};
    records.bulkAdd(both, [](int) { return 0; });
    EXPECT_EQ(pairs(), QStringList({"1 00001 01.03 08:00 480 E - | 01.03 17:00 1020 - - T1",
                                    "2 00002 01.03 22:00 1320 - - | 02.03 06:00 360 E - T1",
                                    "3 00010 01.03 08:00 480 - - | 01.03 16:40 1000 - - T1",
                                    "4 00010 01.03 22:00 1320 E - | 02.03 06:00 360 E - "
                                    "Bilinmiyor"}));
}

TEST_F(EntryExitTest, BulkAddWithoutManualMarkLeavesTheMarkNull) {
    EntryExitRecords unmarked(session, QVariant());
    unmarked.bulkAdd({{day(1), "08:00", 0}, {day(1), "", 0}, {"00001"}});
    EXPECT_EQ(pairs(), QStringList({"1 00001 01.03 08:00 480 - - | - - - - - Bilinmiyor"}));
}

// ---------------------------------------------------------------- correction

TEST_F(EntryExitTest, CorrectionMarksOnlyTheChangedSide) {
    pair(1, "00001", 1, 480, 1, 1020);
    CorrectionRequest r{key(1), QVariant(), QVariant(), {day(1), "08:00"}, {day(1), "17:00"}};
    records.correct(r); // unchanged: the terminal sides keep their null marks
    EXPECT_EQ(pairs(), QStringList({"1 00001 01.03 08:00 480 - - | 01.03 17:00 1020 - - T1"}));

    r.entry.time = "07:45";
    records.correct(r);
    EXPECT_EQ(pairs(), QStringList({"1 00001 01.03 07:45 465 E - | 01.03 17:00 1020 - - T1"}));

    r = {key(1), QVariant("E"), QVariant(), {day(1), "07:45"}, {day(1), ""}};
    records.correct(r); // the exit cleared: an entry-only pair
    EXPECT_EQ(pairs(), QStringList({"1 00001 01.03 07:45 465 E - | - - - - - T1"}));
    EXPECT_EQ(logLines().last(), "Giriş Çıkış Değiştirme. Kart No : 00001 Giriş Tarihi : "
                                 "01.03.2026 Çıkış Tarihi : 01.03.2026");
}

TEST_F(EntryExitTest, CorrectionOfAnExitOnlyPairFindsItByItsExitAndMarksTheNewEntry) {
    pair(1, "00001", 0, 0, 2, 1020);
    records.correct({key(1), QVariant(), QVariant(), {day(2), "08:00"}, {day(2), "17:00"}});
    EXPECT_EQ(pairs(), QStringList({"1 00001 02.03 08:00 480 E - | 02.03 17:00 1020 - - T1"}));
}

TEST_F(EntryExitTest, CorrectionOfAPairChangedMeanwhileWritesNothing) {
    pair(1, "00001", 1, 480, 1, 1020);
    PairKey old = key(1);
    old.entryDate = day(3);
    records.correct({old, QVariant(), QVariant(), {day(1), "09:00"}, {day(1), "17:00"}});
    EXPECT_EQ(pairs(), QStringList({"1 00001 01.03 08:00 480 - - | 01.03 17:00 1020 - - T1"}));
}

} // namespace
