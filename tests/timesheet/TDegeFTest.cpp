#include "ReviewFixture.h"

#include "ui/MessageRecorder.h"
#include "ui/timesheet/TDegeF.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(TDegeF, EveryChangeReListsAndTheReportAndExportNeedTheReportRight) {
    ReviewFixture f;
    f.addPerson("00123", "Ali", "Kaya", 1);
    f.addPerson("00045", "Veli", "Ak", 2);
    const QDate today = QDate::currentDate();
    f.addRow("00123", today, {{"GECD", 10}});
    f.addRow("00045", today);
    f.addRow("00045", today.addDays(-1), {{"GECD", 5}});
    f.dm().exec("insert into KULLANICI (KAD, RAPOR) values ('AYSE', 0)");
    Session session(f.dm());
    session.setUser("AYSE");
    Settings settings;
    TDegeF window(session, settings);

    EXPECT_EQ(window.listedCount(), 2); // both dates are today
    child<QComboBox>(window, "status")->setCurrentText("Geç Kalanlar");
    EXPECT_EQ(window.listedCount(), 1);
    child<QLineEdit>(window, "card")->setText("00045");
    EXPECT_EQ(window.listedCount(), 0);
    child<QComboBox>(window, "status")->setCurrentText("Tümü");
    EXPECT_EQ(window.listedCount(), 1);
    EXPECT_EQ(personnel::CardInputNumber(window.filter().card), 45);

    MessageRecorder messages;
    for (const char* caption : {"&Rapor", "&Aktar"})
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == caption)
                b->click();
    EXPECT_EQ(messages.titles(), QStringList(2, "Yetki Kısıtlaması"));
}
