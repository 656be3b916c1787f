#include "TimesheetFixture.h"

#include "ui/MessageRecorder.h"
#include "ui/timesheet/THesapF.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct WindowFixture {
    TimesheetFixture f;
    Session session{f.dm()};
    std::unique_ptr<THesapF> window;

    WindowFixture() {
        f.addPerson("00001", 1);
        f.addPerson("00002", 1);
        f.addPair("00001", TimesheetFixture::day(2), "08:00", TimesheetFixture::day(2), "17:00");
        session.setUser("ADMIN");
        window = std::make_unique<THesapF>(session);
        setDates("daily", 1, 3);
    }

    void setDates(const char* page, int first, int last) {
        child<QDateEdit>(*window, (QString(page) + "Start").toUtf8())
            ->setDate(TimesheetFixture::day(first));
        child<QDateEdit>(*window, (QString(page) + "End").toUtf8())
            ->setDate(TimesheetFixture::day(last));
    }
    QString log() { return child<QPlainTextEdit>(*window, "log")->toPlainText(); }
    int rows() { return f.timesheetRows().size(); }
};

TEST(THesapF, DailyRunChecksRunsAndStops) {
    WindowFixture w;
    MessageRecorder messages;
    QPushButton* run = child<QPushButton>(*w.window, "dailyRun");

    w.setDates("daily", 3, 1);
    run->click();
    ASSERT_EQ(messages.titles(), QStringList{"Tarih Hatası"});
    EXPECT_EQ(w.rows(), 0);
    EXPECT_EQ(run->text(), "&Hesapla");

    w.setDates("daily", 1, 3);
    run->click();
    EXPECT_EQ(w.rows(), 6);
    EXPECT_TRUE(w.log().contains("*** Hesaplama İşlemi Tamamlandı ***"));
    const auto before = w.f.timesheetRows();

    // The second press arrives while the first employee is being finished.
    w.f.dm().exec("delete from gircik");
    // Meanwhile nothing else of the window reaches the database.
    QPushButton* monthlyRun = child<QPushButton>(*w.window, "monthlyRun");
    QTimer::singleShot(0, run, [run, monthlyRun] {
        EXPECT_EQ(run->text(), "&Durdur");
        EXPECT_FALSE(monthlyRun->isEnabled());
        run->click();
    });
    run->click();
    EXPECT_TRUE(w.log().contains("*** Hesaplama İşlemi İptal Edildi ***"));
    EXPECT_EQ(w.f.timesheetRows(), before);
    EXPECT_EQ(run->text(), "&Hesapla");
    EXPECT_TRUE(monthlyRun->isEnabled());
}

TEST(THesapF, MonthlyRunWritesWageRows) {
    WindowFixture w;
    MessageRecorder messages;
    w.setDates("monthly", 1, 31);
    child<QPushButton>(*w.window, "monthlyRun")->click();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(w.f.dm().scalar("select count(*) from ucretler").toInt(), 2);
}

} // namespace
