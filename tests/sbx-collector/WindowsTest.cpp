#include "SimHome.h"

#include "sbx-collector/ui/Messages.h"
#include "sbx-collector/ui/TAnaForm.h"
#include "sbx-collector/ui/TPersonelForm.h"
#include "sbx-collector/ui/TPersonelSecimForm.h"
#include "sbx-collector/ui/TZamanAyarForm.h"

#include "../support/RunDays.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace sbx;
using namespace sbx::ui;

namespace {

// A main window over a program folder, with the message boxes answered and written down.
struct Window {
    SimHome home;
    std::unique_ptr<TDataModul> dm;
    std::unique_ptr<TAnaForm> form;
    QStringList messages;
    bool answer = true;

    void open() {
        SetMessageHandler([this](const Message& m) {
            messages << m.text;
            return answer;
        });
        dm = std::make_unique<TDataModul>(home.folder());
        form = std::make_unique<TAnaForm>(*dm);
        form->show();
    }
    ~Window() { SetMessageHandler({}); }

    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }
    // Clicks a button that opens a modal window, and then the button `inside` of that window.
    void clickThrough(const char* name, const char* inside) {
        QTimer::singleShot(0, [inside] {
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* b = modal->findChild<QPushButton*>(inside))
                    b->click();
        });
        button(name)->click();
    }
};

const char* const kDevice = "1\t7\tKapi\t1\t1\tsim:dev\t\t5005\t1\t\t\t\t\t0";

} // namespace

TEST(WindowsTest, StartUpShowsTheCaptionTabsAndTheSavedPath) {
    Window w;
    w.open();
    EXPECT_EQ(w.form->windowTitle(), "Dorvane Bilgi Aktar  v1.7");
    auto* tabs = w.form->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Hareketleri Aktar");
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Cihaz Ayarları"));
    EXPECT_EQ(tabs->tabText(2), "Ayarlar");
    EXPECT_NE(w.button("KapatButon"), nullptr);
    EXPECT_EQ(w.form->findChild<QLineEdit*>("AdresEdit")->text(), w.home.path("Hareketler.txt"));
    EXPECT_TRUE(w.messages.isEmpty());
}

TEST(WindowsTest, KaydetIsEnabledByAnEditAndSavesOnlyAPath) {
    Window w;
    w.open();
    auto* edit = w.form->findChild<QLineEdit*>("AdresEdit");
    QPushButton* save = w.button("AdresKaydetButon");
    EXPECT_FALSE(save->isEnabled());
    edit->clear();
    EXPECT_TRUE(save->isEnabled());
    save->click();
    EXPECT_TRUE(save->isEnabled()); // an empty path is not saved
    EXPECT_EQ(w.dm->transactionFile, w.home.path("Hareketler.txt"));
    edit->setText("/srv/veri.txt");
    save->click();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(w.dm->transactionFile, "/srv/veri.txt");
    EXPECT_TRUE(w.home.readFile("Ayarlar.ini").contains("KayitDosyasi=/srv/veri.txt\r\n"));
}

TEST(WindowsTest, AddingADeviceIsSavedOnlyByKaydetVeKapat) {
    Window w;
    w.open();
    w.clickThrough("CihazEkleButon", "IptalButon");
    EXPECT_EQ(w.dm->CihazTable.rowCount(), 0);
    EXPECT_FALSE(QFile::exists(w.home.path("Cihazlar.Dat")));
    w.clickThrough("CihazEkleButon", "KaydetButon");
    w.clickThrough("CihazEkleButon", "KaydetButon");
    ASSERT_EQ(w.dm->CihazTable.rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(w.dm->CihazTable.text(r, "CihazAdi"), "Cihaz1");
        EXPECT_EQ(w.dm->CihazTable.intValue(r, "CihazNo"), 1);
        EXPECT_EQ(w.dm->CihazTable.intValue(r, "Port"), 5005);
    }
    EXPECT_EQ(w.home.readLines("Cihazlar.Dat").size(), 3);
}

TEST(WindowsTest, SilAsksAndTheSecTickIsSavedAtOnce) {
    Window w;
    w.home.writeDeviceList({kDevice, DeviceRow(2, "Ikinci", "sim:dev")});
    w.open();
    auto* grid = w.form->findChild<QTableView*>("CihazGrid");
    grid->model()->setData(grid->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(w.home.readLines("Cihazlar.Dat")[1].contains("\t5005\t0\t"));

    w.answer = false;
    w.button("CihazSilButon")->click();
    EXPECT_EQ(w.dm->CihazTable.rowCount(), 2);
    w.answer = true;
    w.button("CihazSilButon")->click();
    EXPECT_EQ(w.messages,
              QStringList(2, QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz?")));
    ASSERT_EQ(w.dm->CihazTable.rowCount(), 1);
    EXPECT_EQ(w.home.readLines("Cihazlar.Dat").size(), 2);
    EXPECT_TRUE(w.home.readLines("Cihazlar.Dat")[1].contains("Ikinci"));
}

TEST(WindowsTest, TheTransferFillsTheGridAndSaysWhenNothingIsSelected) {
    Window w;
    w.home.addDevice("dev", {Record(1234, 1, "2024-03-05 08:05:00")});
    w.home.writeDeviceList({kDevice});
    w.open();
    w.button("AktarButon")->click();
    EXPECT_EQ(w.dm->CihazTable.text(0, "Aciklama"), QStringLiteral("Aktarım Tamamlandı"));
    EXPECT_EQ(w.dm->CihazTable.intValue(0, "TransferDurumu"), 100);
    EXPECT_EQ(w.home.readLines("Hareketler.txt"),
              QStringList{"007,001234,1,2024/03/05,08:05:00,1"});
    EXPECT_TRUE(w.messages.isEmpty());

    w.dm->CihazTable.setValue(0, "Isaret", 0);
    w.button("AktarButon")->click();
    EXPECT_EQ(w.messages, QStringList{"En az bir cihaz seçmeniz gerekmektedir"});
}

TEST(WindowsTest, TheBackupBoxShowsTheDateRange) {
    Window w;
    w.open();
    auto* box = w.form->findChild<QCheckBox*>("YedekBox");
    QWidget* from = w.form->findChild<QLineEdit*>("TarihindenEdit");
    w.form->findChild<QTabWidget*>()->setCurrentIndex(2);
    EXPECT_FALSE(from->isVisible());
    box->setChecked(true);
    EXPECT_TRUE(from->isVisible());
    box->setChecked(false);
    EXPECT_FALSE(from->isVisible());
}

TEST(WindowsTest, ConnectionTestAndMaintenanceMessages) {
    struct Case {
        const char* button;
        bool answer;
        bool reachable;
        QStringList messages;
    };
    const QString clearQuestion = QStringLiteral(
        "Silme işlemini yapmadan önce cihazdaki tüm kayıtların bilgisayara aktarıldığından emin "
        "olun. \rBu işlem sonucunda cihazdaki hareket kayıtları geri dönülemez şekilde "
        "silinecektir. Cihazdaki tüm hareket kayıtlarını silmek istediğinize emin misiniz?");
    const QString authorityQuestion = QStringLiteral(
        "Cihaza giriş yetkisi olan tüm personelin yetkileri kaldırılacaktır. Yetkileri "
        "kaldırmak istediğinizden emin misiniz?");
    const Case cases[] = {
        {"TestButon", true, true, {"Bağlantı Kuruldu"}},
        {"TestButon", true, false, {"Bağlantı Kurulamadı ! ! !"}},
        {"YedekSilButon", false, true, {clearQuestion}},
        {"YedekSilButon", true, true, {clearQuestion, "Silme işlemi tamamlandı."}},
        {"YedekSilButon", true, false, {clearQuestion, "Bağlantı Kurulamadı ! ! !"}},
        {"YetkiliSilButon", true, true, {authorityQuestion}},
        {"YetkiliSilButon", true, false, {authorityQuestion, "Bağlantı Kurulamadı ! ! !"}},
    };
    for (const Case& c : cases) {
        Window w;
        w.home.addDevice("dev", {Record(1, 1, "2024-03-05 08:05:00")});
        w.home.writeFile("dev/users.txt", "12\t0\t3\t1\t0\n");
        if (!c.reachable)
            w.home.writeFile("dev/password.txt", "99");
        w.home.writeDeviceList({kDevice});
        w.open();
        w.answer = c.answer;
        w.button(c.button)->click();
        const std::string context =
            std::string(c.button) + " " + std::to_string(c.answer) + std::to_string(c.reachable);
        EXPECT_EQ(w.messages, c.messages) << context;
        const bool done = c.answer && c.reachable;
        if (QString(c.button) == "YedekSilButon") {
            EXPECT_EQ(w.home.readFile("dev/records.txt").isEmpty(), done) << context;
        }
        if (QString(c.button) == "YetkiliSilButon") {
            EXPECT_EQ(w.home.readFile("dev/users.txt"),
                      done ? "12\t0\t0\t1\t0\n" : "12\t0\t3\t1\t0\n")
                << context;
        }
    }
}

TEST(WindowsTest, TheClockWindowShowsAndSetsTheDeviceClock) {
    SimHome home;
    home.addDevice("dev");
    home.writeFile("dev/clock.txt", "86400");
    QStringList messages;
    SetMessageHandler([&](const Message& m) {
        messages << m.text;
        return true;
    });
    TerminalControl control(home.folder());
    ASSERT_TRUE(control.connectNetwork(1, "sim:dev", 5005, 0));
    const RunDays run;
    TZamanAyarForm form(control, 1);
    auto* device = form.findChild<QLineEdit*>("CihazSaatEdit");
    const auto shownDay = [&] { return device->text().left(10); };
    EXPECT_EQ(shownDay(),
              run.expected([](const QDate& d) { return d.addDays(1).toString("dd.MM.yyyy"); },
                           shownDay()));
    EXPECT_EQ(device->text().mid(10, 2), "  ");
    form.findChild<QPushButton*>("KaydetButon")->click();
    EXPECT_EQ(shownDay(),
              run.expected([](const QDate& d) { return d.toString("dd.MM.yyyy"); }, shownDay()));
    EXPECT_EQ(device->text().mid(10, 2), "  ");
    EXPECT_EQ(messages, QStringList{"Tarih / Saat Güncellendi."});
    EXPECT_FALSE(form.findChild<QLabel*>("BilgisayarSaatLabel")->text().isEmpty());
    SetMessageHandler({});
}

TEST(WindowsTest, CancellingTheDeviceUserListWritesNothing) {
    SimHome home;
    home.addDevice("dev");
    home.writeFile("dev/users.txt", "12\t0\t3\t1\t0\n");
    home.writeFile("dev/enroll/12-0.txt", QByteArray("5\n").repeated(354));
    TDataModul dm(home.folder());
    QString error;
    ASSERT_TRUE(dm.startUp(&error));
    const QByteArray before = home.readFile("Data/Personel.PDT");
    TerminalControl control(home.folder());
    ASSERT_TRUE(control.connectNetwork(1, "sim:dev", 5005, 0));
    {
        TPersonelSecimForm users(dm, control, 1);
        EXPECT_EQ(dm.PersonelTampon.rowCount(), 1);
        users.findChild<QPushButton*>("IptalButon")->click();
    }
    EXPECT_EQ(dm.PersonelTable.rowCount(), 0);
    EXPECT_EQ(home.readFile("Data/Personel.PDT"), before);
    EXPECT_FALSE(QFile::exists(home.path("Data/Parmak-12-0.Piz")));
    {
        TPersonelSecimForm users(dm, control, 1);
        users.findChild<QPushButton*>("KopyalaButon")->click();
    }
    EXPECT_EQ(dm.PersonelTable.rowCount(), 1);
    EXPECT_TRUE(QFile::exists(home.path("Data/Parmak-12-0.Piz")));
}

namespace {

// Answers the modal windows that open one after the other: for each window title in turn, the
// step does what a user would and presses a button.
class ModalScript {
public:
    using Step = std::function<void(QWidget* window)>;
    explicit ModalScript(QList<std::pair<QString, Step>> steps) : steps(std::move(steps)) {
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start(10);
    }
    bool finished() const { return steps.isEmpty(); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || steps.isEmpty() || modal->windowTitle() != steps.first().first)
            return;
        const Step step = steps.takeFirst().second;
        step(modal);
    }
    QList<std::pair<QString, Step>> steps;
    QTimer timer;
};

ModalScript::Step pickDevice(int row, const char* button = "TamamButon") {
    return [row, button](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("CihazGrid");
        grid->setCurrentIndex(grid->model()->index(row, 0));
        w->findChild<QPushButton*>(button)->click();
    };
}

ModalScript::Step press(const char* button) {
    return [button](QWidget* w) { w->findChild<QPushButton*>(button)->click(); };
}

} // namespace

TEST(WindowsTest, PersonsTravelFromOneDeviceToAnotherThroughThePersonnelWindow) {
    SimHome home;
    home.addDevice("a");
    home.addDevice("b");
    home.writeFile("a/users.txt", "12\t0\t3\t1\t0\n");
    home.writeFile("a/enroll/12-0.txt", QByteArray("5\n").repeated(354));
    home.addDevice("locked");
    home.writeFile("locked/password.txt", "77");
    home.writeDeviceList({DeviceRow(1, "A", "sim:a"), DeviceRow(2, "B", "sim:b"),
                          DeviceRow(3, "Kilitli", "sim:locked")});
    QStringList messages;
    SetMessageHandler([&](const Message& m) {
        messages << m.text;
        return true;
    });
    TDataModul dm(home.folder());
    QString error;
    ASSERT_TRUE(dm.startUp(&error));
    TPersonelForm form(dm);
    form.show();
    {
        ModalScript script({{QStringLiteral("Cihaz Seçimi"), pickDevice(0)},
                            {"Cihazdaki Personeller", press("KopyalaButon")}});
        form.findChild<QPushButton*>("AlButon")->click();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(dm.PersonelTable.rowCount(), 1);
    EXPECT_TRUE(home.readFile("Data/Personel.PDT").contains("\t12\t0\t3\t"));
    {
        ModalScript script({{QStringLiteral("Cihaz Seçimi"), pickDevice(1)}});
        form.findChild<QPushButton*>("GonderButon")->click();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(home.readFile("b/users.txt"), "12\t0\t3\t1\t0\n");
    EXPECT_EQ(dm.currentDevice, 1);
    {
        ModalScript script({{QStringLiteral("Cihaz Seçimi"), pickDevice(2)}});
        form.findChild<QPushButton*>("GonderButon")->click();
    }
    {
        ModalScript script({{QStringLiteral("Cihaz Seçimi"), pickDevice(0, "IptalButon")}});
        form.findChild<QPushButton*>("AlButon")->click();
    }
    EXPECT_EQ(messages, QStringList{"Cihaza Bağlantı Kurulamadı!"});
    SetMessageHandler({});
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
