// The main window's panel of the unattended collection, from the record the runs leave.
#include "ui/terminals/CollectionPanel.h"
#include "terminals/CollectionRecord.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace terminals;

TEST(CollectionPanelTest, ShowsEachDeviceAndMarksFailedAndOverdueOnes) {
    QTemporaryDir home;
    ui::CollectionPanel empty(home.path());
    EXPECT_TRUE(empty.isHidden());
    EXPECT_TRUE(empty.lines().isEmpty());

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime recent = now.addSecs(-600), old = now.addDays(-2);
    ASSERT_TRUE(StoreCollectionRecord(
        home.path(), {recent, recent, true, "Toplama: HATALI"},
        {{"SBX", "Kapı", recent, recent, false, 4, ""},
         {"ZK", "sim:gate", recent, old, true, -1, "bağlanamadı!!!"},
         {"ZK", "10.1.1.5", old, old, false, 0, ""},
         {"ZK", "sim:yeni", recent, {}, true, -1, "okunamadı!!! HataKodu=-5"}}));

    ui::CollectionPanel panel(home.path());
    EXPECT_FALSE(panel.isHidden());
    const auto at = [](const QDateTime& t) { return t.toString("dd.MM.yyyy HH:mm"); };
    const QString overdue = " — 1 günden uzun süredir okunmadı";
    const QList<std::pair<QString, bool>> want = {
        {"Kapı (SBX): son okuma " + at(recent), false},
        {"sim:gate (ZK): son okuma " + at(old) + ", son deneme " + at(recent) +
             " okunamadı: bağlanamadı!!!" + overdue,
         true},
        {"10.1.1.5 (ZK): son okuma " + at(old) + overdue, true},
        {"sim:yeni (ZK): son okuma hiç okunmadı, son deneme " + at(recent) +
             " okunamadı: okunamadı!!! HataKodu=-5" + overdue,
         true},
    };
    const auto lines = panel.lines();
    ASSERT_EQ(lines.size(), want.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, want[i].first);
        EXPECT_EQ(lines[i].marked, want[i].second) << lines[i].text.toStdString();
    }
    EXPECT_TRUE(panel.findChild<QLabel*>("toplamaBaslik")->text().contains("hatalı"));

    // The next run is read on the next refresh.
    ASSERT_TRUE(StoreCollectionRecord(home.path(), {now, now, false, "Toplama: başarılı"},
                                      {{"ZK", "10.1.1.5", now, now, false, 3, ""}}));
    panel.refresh();
    EXPECT_EQ(panel.lines().value(2).text, "10.1.1.5 (ZK): son okuma " + at(now));
    EXPECT_FALSE(panel.lines().value(2).marked);
}
