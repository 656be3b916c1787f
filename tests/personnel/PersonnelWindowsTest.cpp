#include "PersonnelFixture.h"

#include "ui/Messages.h"
#include "ui/personnel/TPerEkDuzF.h"
#include "ui/personnel/TPersonelF.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(PersonnelWindowsTest, TheBrowserListsPersonsWithTheirCounts) {
    PersonnelFixture f;
    f.addPerson("9", "Deniz");
    f.addPerson("10", "Çağla");
    f.addPerson("11", "Cem", "Kaya", QDate(2023, 1, 1));
    TPersonelF browser(f.session());
    browser.relist("9");
    EXPECT_EQ(browser.listedCount(), 3);
    EXPECT_EQ(browser.currentCard(), "9");
    EXPECT_EQ(browser.statusText(0), "  Aktif Çalışan Personel : 2");
    EXPECT_EQ(browser.statusText(1), "  İşten Ayrılan Personel : 1");
    EXPECT_EQ(browser.statusText(2), "  Toplam Personel : 3");
    EXPECT_EQ(browser.statusText(3), "  Listelenen Personel : 3");
}

TEST(PersonnelWindowsTest, TheEntryFormStopsAtTheFirstFailedCheckWithItsMessage) {
    PersonnelFixture f;
    QList<ui::MessageRequest> shown;
    ui::SetMessageHandler([&](QWidget*, const ui::MessageRequest& r) {
        shown << r;
        return QMessageBox::Ok;
    });
    TPerEkDuzF form(f.session(), [](const QString&) { return QString(); });
    form.startNew();
    auto* card = form.findChild<QLineEdit*>("PKNO");
    ASSERT_NE(card, nullptr);
    card->setText("12");
    QMetaObject::invokeMethod(&form, [&] {
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->text() == "K&aydet")
                b->click();
    });
    QApplication::processEvents();
    ui::SetMessageHandler({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Eksik Alan Adı");
    EXPECT_EQ(shown[0].text, "Adı alanını boş bırakamazsınız. Lütfen Personel Adını giriniz..!");
    EXPECT_EQ(form.cardNumber(), "12");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
