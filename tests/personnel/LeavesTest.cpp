#include "PersonnelFixture.h"

#include "personnel/Leaves.h"

#include <gtest/gtest.h>

using namespace personnel;

namespace {

Leave fullDay(const QDate& start, const QDate& end, const QString& duration = "07:30") {
    Leave l;
    l.kind = LeaveKind::FullDay;
    l.start = start;
    l.end = end;
    l.duration = duration;
    l.field = 3;
    l.excuse = "Yıllık İzin";
    l.paid = true;
    return l;
}

Leave hourly(const QDate& day, const QString& from, const QString& to) {
    Leave l;
    l.start = l.end = day;
    l.startTime = from;
    l.endTime = to;
    l.field = 3;
    l.excuse = "Hasta";
    return l;
}

const QDate kFriday(2024, 3, 1);

} // namespace

TEST(LeavesTest, ChecksRunInOrderAndAnAutomaticExitNeedsNoEndTime) {
    Leave noDuration = fullDay(kFriday, kFriday, "00:00");
    noDuration.field.reset();
    Leave noStart = hourly(kFriday, "  :  ", "");
    Leave noEnd = hourly(kFriday, "08:00", "  :  ");
    Leave autoExit = noEnd;
    autoExit.automaticExit = true;
    Leave noField = hourly(kFriday, "08:00", "10:00");
    noField.field.reset();

    const std::pair<Leave, LeaveCheck> cases[] = {
        {noDuration, LeaveCheck::DurationMissing}, {noStart, LeaveCheck::StartMissing},
        {noEnd, LeaveCheck::EndMissing},           {autoExit, LeaveCheck::Passed},
        {noField, LeaveCheck::FieldMissing},       {fullDay(kFriday, kFriday), LeaveCheck::Passed},
    };
    for (const auto& [leave, expected] : cases)
        EXPECT_EQ(CheckLeave(leave), expected) << int(expected);
    EXPECT_EQ(LeaveCheckMessage(LeaveCheck::EndMissing),
              "İzin bitiş saati alanını boş bırakamazsınız. Lütfen bitiş saatini giriniz..!");
}

TEST(LeavesTest, BulkEntryWritesOneRowPerPersonAndDayWithConsecutiveNumbers) {
    PersonnelFixture f;
    TDmod& dm = f.dm();
    dm.exec("insert into OZELIZIN (SIRA, PKNO, TARIH) values (41, 'X', ?)", {kFriday});

    EXPECT_EQ(AddLeaves(dm, fullDay(kFriday, kFriday.addDays(3)), {"1"}), 4);
    db::Rows rows = dm.select("select TARIH, SURESAAT, SUREDAKIKA, BASSAAT, TIP, OTOCIK, SIRA "
                              "from OZELIZIN where PKNO = '1' order by SIRA");
    ASSERT_EQ(rows.size(), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rows.value(r, 0).toDate(), kFriday.addDays(r)); // weekend included
        EXPECT_EQ(rows.value(r, 1).toString(), "07:30");
        EXPECT_EQ(rows.value(r, 2).toInt(), 450);
        EXPECT_TRUE(rows.value(r, 3).isNull());
        EXPECT_EQ(rows.value(r, 4).toString(), "Ücretli");
        EXPECT_EQ(rows.value(r, 5).toString(), "0");
        EXPECT_EQ(rows.value(r, 6).toInt(), 42 + r);
    }

    EXPECT_EQ(AddLeaves(dm, fullDay(kFriday, kFriday.addDays(1)), {"2", "", "3", "4"}), 6);
    rows = dm.select("select PKNO, TARIH, SIRA from OZELIZIN where SIRA > 45 order by SIRA");
    ASSERT_EQ(rows.size(), 6);
    const char* expectedCards[] = {"2", "2", "3", "3", "4", "4"};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(rows.value(r, 0).toString(), expectedCards[r]);
        EXPECT_EQ(rows.value(r, 1).toDate(), kFriday.addDays(r % 2));
        EXPECT_EQ(rows.value(r, 2).toInt(), 46 + r);
    }
}

TEST(LeavesTest, HourlyAndBackwardLeavesWriteOneRowForTheStartDay) {
    PersonnelFixture f;
    Leave h = hourly(kFriday, "8:05", "10:00");
    h.end = kFriday.addDays(5); // ignored for an hourly leave
    EXPECT_EQ(AddLeaves(f.dm(), h, {"1"}), 1);
    EXPECT_EQ(AddLeaves(f.dm(), fullDay(kFriday, kFriday.addDays(-2)), {"2"}), 1);

    const db::Rows rows = f.dm().select("select PKNO, TARIH, BASSAAT, BITSAAT, BASDAKIKA, "
                                        "BITDAKIKA, SURESAAT, TIP from OZELIZIN order by SIRA");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, "TARIH").toDate(), kFriday);
    EXPECT_EQ(rows.value(0, "BASSAAT").toString(), "08:05");
    EXPECT_EQ(rows.value(0, "BASDAKIKA").toInt(), 485);
    EXPECT_EQ(rows.value(0, "BITDAKIKA").toInt(), 600);
    EXPECT_TRUE(rows.value(0, "SURESAAT").isNull());
    EXPECT_EQ(rows.value(0, "TIP").toString(), "Ücretsiz");
    EXPECT_EQ(rows.value(1, "TARIH").toDate(), kFriday);
}

TEST(LeavesTest, AStoppedRunWritesNothingAndProgressCountsEveryRow) {
    PersonnelFixture f;
    QList<int> seen;
    const int written = AddLeaves(f.dm(), fullDay(kFriday, kFriday.addDays(2)), {"1", "2"},
                                  [&](int done, int total) {
                                      seen << done;
                                      EXPECT_EQ(total, 6);
                                      return done < 4;
                                  });
    EXPECT_EQ(written, 0);
    EXPECT_EQ(seen, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(f.dm().scalar("select count(*) from OZELIZIN").toInt(), 0);
}

TEST(LeavesTest, CorrectionSwitchesKindsAndClearsTheColumnsOfTheOtherKind) {
    PersonnelFixture f;
    TDmod& dm = f.dm();
    AddLeaves(dm, hourly(kFriday, "08:00", "10:00"), {"1"});
    AddLeaves(dm, hourly(kFriday, "08:00", "10:00"), {"2"});
    const auto row = [&](const QString& card) {
        return dm.select("select * from OZELIZIN where PKNO = ?", {card});
    };

    Leave toFullDay = fullDay(kFriday.addDays(3), kFriday.addDays(3), "08:00");
    CorrectLeave(dm, "1", 1, toFullDay);
    db::Rows r = row("1");
    EXPECT_EQ(LeaveFromRow(r, 0).kind, LeaveKind::FullDay);
    EXPECT_EQ(r.value(0, "TARIH").toDate(), kFriday.addDays(3));
    EXPECT_EQ(r.value(0, "SUREDAKIKA").toInt(), 480);
    for (const char* column : {"BASSAAT", "BITSAAT", "BASDAKIKA", "BITDAKIKA"})
        EXPECT_TRUE(r.value(0, column).isNull()) << column;

    Leave back = hourly(kFriday, "09:15", "");
    back.automaticExit = true;
    back.paid = true;
    CorrectLeave(dm, "1", 1, back);
    r = row("1");
    const Leave read = LeaveFromRow(r, 0);
    EXPECT_EQ(read.kind, LeaveKind::Hourly);
    EXPECT_TRUE(read.automaticExit);
    EXPECT_TRUE(read.paid);
    EXPECT_EQ(r.value(0, "OTOCIK").toString(), "-1");
    EXPECT_EQ(r.value(0, "BASDAKIKA").toInt(), 555);
    for (const char* column : {"BITSAAT", "BITDAKIKA", "SURESAAT", "SUREDAKIKA"})
        EXPECT_TRUE(r.value(0, column).isNull()) << column;

    EXPECT_EQ(row("2").value(0, "BASSAAT").toString(), "08:00"); // other rows untouched
}

TEST(LeavesTest, ThePageListsAndDeletesAPersonsLeavesInARange) {
    PersonnelFixture f;
    TDmod& dm = f.dm();
    AddLeaves(dm, fullDay(kFriday, kFriday.addDays(4)), {"1", "2"});
    EXPECT_EQ(LeavesOf(dm, "1", kFriday.addDays(1), kFriday.addDays(3)).size(), 3);
    DeleteLeave(dm, "1", 1);
    DeleteLeave(dm, "2", 2); // not that person's row
    DeleteLeaves(dm, "1", kFriday.addDays(3), kFriday.addDays(10));
    const db::Rows left = LeavesOf(dm, "1", kFriday, kFriday.addDays(10));
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.value(0, "TARIH").toDate(), kFriday.addDays(1));
    EXPECT_EQ(LeavesOf(dm, "2", kFriday, kFriday.addDays(10)).size(), 5);
}

TEST(LeavesTest, TheReportSelectsByKindPayExcuseCodesAndATextCardRange) {
    PersonnelFixture f;
    TDmod& dm = f.dm();
    f.addPerson("00150", "Ali");
    // Cards written before the numeric check existed can share a number as text variants.
    dm.exec("insert into KIMLIK (PS, PKNO, AD, GRUP, BOLUM) values (150, '150', 'Veli', 1, 1)");
    f.addPerson("00120", "Can");
    dm.exec("update KIMLIK set BOLUM = 2 where PKNO = '00120'");
    AddLeaves(dm, fullDay(kFriday, kFriday), {"00150", "150"});
    AddLeaves(dm, hourly(kFriday.addDays(1), "08:00", "09:00"), {"00150", "00120"});

    LeaveReportSettings all;
    all.start = kFriday;
    all.end = kFriday.addDays(5);
    const auto cards = [&](const LeaveReportSettings& s) {
        QStringList out;
        const db::Rows rows = LeaveReportRows(dm, s);
        for (int r = 0; r < rows.size(); ++r)
            out << rows.value(r, "PKNO").toString() + "@" +
                       rows.value(r, "TARIH").toDate().toString("dd");
        return out;
    };
    QStringList everything = cards(all);
    everything.sort();
    EXPECT_EQ(everything, QStringList({"00120@02", "00150@01", "00150@02", "150@01"}));

    // Card numbers compare as text: "150" lies outside "00100".."00200".
    LeaveReportSettings s = all;
    s.cardFrom = "00100";
    s.cardTo = "00200";
    EXPECT_EQ(cards(s), QStringList({"00120@02", "00150@01", "00150@02"}));
    s.order = LeaveReportOrder::ByDay;
    EXPECT_EQ(cards(s), QStringList({"00150@01", "00120@02", "00150@02"}));
    s.cardFrom = "";
    s.cardTo = "00130";
    EXPECT_EQ(cards(s), QStringList({"00120@02"}));

    s = all;
    s.duration = LeaveDurationFilter::FullDay;
    QStringList fullDays = cards(s);
    fullDays.sort();
    EXPECT_EQ(fullDays, QStringList({"00150@01", "150@01"}));
    s.duration = LeaveDurationFilter::Hourly;
    s.pay = LeavePayFilter::Paid;
    EXPECT_TRUE(cards(s).isEmpty());
    s = all;
    s.excuse = "Hasta";
    s.codes[int(CodeList::Department)] = 2;
    EXPECT_EQ(cards(s), QStringList({"00120@02"}));
    const db::Rows rows = LeaveReportRows(dm, all);
    EXPECT_EQ(rows.value(0, "BOLUMAD").toString(), "Depo");
}
