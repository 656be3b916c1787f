#include "SimFolder.h"

#include "zk-collector/SimulatedTerminal.h"
#include "zk-collector/ui/Prompts.h"
#include "zk-collector/ui/TfrmEnroll.h"
#include "zk-collector/ui/TfrmPortAyarla.h"
#include "zk-collector/ui/Tfrmgiris.h"
#include "zk-collector/ui/Tfrmyeni.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace zk;

namespace {

// Answers every message box: information boxes are collected, questions answered Yes.
class WindowsTest : public ::testing::Test {
protected:
    WindowsTest() {
        zkui::SetPromptHandler([this](QWidget*, const zkui::Prompt& p) {
            messages << p.text;
            return true;
        });
    }
    ~WindowsTest() override { zkui::SetPromptHandler({}); }

    template <typename T> T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(QWidget& w, const char* name) { child<QPushButton>(w, name)->click(); }

    void addRow(const TerminalRow& row) {
        TerminalStore store;
        ASSERT_TRUE(store.open(sim.path("Data.db")));
        store.add(row);
    }

    SimFolder sim;
    QStringList messages;
};

QStringList texts(const TerminalRow& r) {
    return {r.terminal, r.terminalNo, r.tip,   r.comPort,  r.comBaud,
            r.ip,       r.netPort,    r.sifre, r.cihazTipi};
}

} // namespace

TEST_F(WindowsTest, DeviceEditorDefaultsAndSaving) {
    TerminalStore store;
    ASSERT_TRUE(store.open(sim.path("Data.db")));
    Tfrmyeni editor(store);
    editor.startAdd();
    EXPECT_EQ(texts(editor.values()), QStringList({"Terminal", "1", "ethernet", "1", "9600",
                                                   "192.168.0.100", "4370", "0", "SUPERPASS"}));
    EXPECT_FALSE(child<QLineEdit>(editor, "ipAdres")->parentWidget()->isHidden());
    EXPECT_TRUE(child<QLineEdit>(editor, "comPort")->parentWidget()->isHidden());

    child<QLineEdit>(editor, "cihazAdi")->setText("  ");
    click(editor, "kaydet");
    EXPECT_EQ(messages, QStringList({"Terminal Adını Giriniz."}));
    EXPECT_TRUE(store.rows().isEmpty());

    child<QLineEdit>(editor, "cihazAdi")->setText(" Giriş ");
    child<QLineEdit>(editor, "tcpPort")->setText("5005");
    click(editor, "kaydet");
    ASSERT_EQ(store.rows().size(), 1);
    TerminalRow saved = store.rows()[0];
    EXPECT_EQ(saved.terminal, "Giriş");
    EXPECT_EQ(saved.netPort, "5005");

    saved.tip = "com";
    saved.comPort = "3";
    editor.startEdit(saved);
    auto* connection = child<QComboBox>(editor, "baglantiTipi");
    EXPECT_EQ(connection->currentText(), "comport");
    EXPECT_TRUE(child<QLineEdit>(editor, "ipAdres")->parentWidget()->isHidden());
    EXPECT_FALSE(child<QLineEdit>(editor, "comPort")->parentWidget()->isHidden());
    EXPECT_EQ(texts(editor.values()), texts(saved));
    connection->setCurrentIndex(1);
    emit connection->activated(1);
    EXPECT_EQ(editor.values().netPort, "4370");
    EXPECT_FALSE(child<QLineEdit>(editor, "ipAdres")->parentWidget()->isHidden());

    editor.startAdd();
    EXPECT_EQ(editor.values().terminal, "Giriş") << "the other edits keep what they held";
}

TEST_F(WindowsTest, StartCreatesTheDeviceListOnceAndShowsTheBulkTab) {
    {
        Tfrmgiris window(sim.home());
        window.showStartupNote();
        window.showStartupNote();
        EXPECT_EQ(child<QTabWidget>(window, "PageControl1")->currentIndex(), 1);
        for (const char* name : {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8", "SpeedButton1"})
            EXPECT_FALSE(child<QPushButton>(window, name)->isEnabled()) << name;
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Data dosyası bulunamadı....."));
    Tfrmgiris again(sim.home());
    again.showStartupNote();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(WindowsTest, SerialDeviceWithoutPortIsNotConnected) {
    addRow({0, "Seri", "1", "com", "", "9600", "", "4370", "0", "SUPERPASS"});
    Tfrmgiris window(sim.home());
    click(window, "BitBtn4");
    EXPECT_EQ(messages, QStringList({"COM bağlantıda com portu girmeniz gerekir..."}));
    EXPECT_EQ(child<QPushButton>(window, "BitBtn4")->text(), "BAGLAN");
    EXPECT_FALSE(child<QPushButton>(window, "BitBtn5")->isEnabled());
}

TEST_F(WindowsTest, ConnectTransferAndClock) {
    sim.addDevice("dev", {Record("17", 1, 0, "2024-03-05 08:05:00")});
    addRow({0, "Kapı", "1", "ethernet", "1", "9600", "sim:dev", "4370", "0", "SUPERPASS"});
    addRow({0, "Uzak", "1", "ethernet", "1", "9600", "sim:none", "4370", "0", "SUPERPASS"});
    Tfrmgiris window(sim.home());
    child<QWidget>(window, "DBGrid1");
    click(window, "BitBtn4");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(child<QPushButton>(window, "BitBtn4")->text(), "BAGLANTI_KES");
    EXPECT_TRUE(child<QPushButton>(window, "BitBtn5")->isEnabled());

    click(window, "BitBtn7");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Terminal Tarihi=")) << messages[0].toStdString();
    click(window, "BitBtn6");
    click(window, "BitBtn8");
    EXPECT_EQ(messages.mid(1), QStringList({"Terminal Tarih Saati Ayarlandı..",
                                            "Tüm Yöneticiler İptal Edildi...."}));
    messages.clear();

    click(window, "BitBtn5");
    EXPECT_EQ(messages, QStringList({"Terminalden veriler alındı."}));
    EXPECT_EQ(child<QPlainTextEdit>(window, "Memo1")->toPlainText(),
              "00017 05/03/2024 08:05 01 00 01");
    EXPECT_EQ(child<QLabel>(window, "sayac")->text(), "1");
    EXPECT_EQ(sim.readFile("veri.txt"), "00017 05/03/2024 08:05 01 00 01\r\n");

    // The transfer ended the connection, and the window says so.
    EXPECT_EQ(child<QPushButton>(window, "BitBtn4")->text(), "BAGLAN");
    for (const char* name : {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8", "SpeedButton1"})
        EXPECT_FALSE(child<QPushButton>(window, name)->isEnabled()) << name;

    messages.clear();
    click(window, "BitBtn4"); // connects again
    EXPECT_EQ(child<QPushButton>(window, "BitBtn4")->text(), "BAGLANTI_KES");
    window.terminalControl().disconnect(); // the link is lost behind the window's back
    click(window, "BitBtn7");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Terminalin tarih ve saati okunamadı. (hata kodu -1)\n"
                                       "Terminalle bağlantı yok."))
        << messages[0].toStdString();
    EXPECT_EQ(child<QPushButton>(window, "BitBtn4")->text(), "BAGLAN");
    EXPECT_FALSE(child<QPushButton>(window, "BitBtn7")->isEnabled());

    messages.clear();
    click(window, "BitBtn4");
    click(window, "BitBtn11");
    EXPECT_EQ(child<QPushButton>(window, "BitBtn4")->text(), "BAGLAN")
        << "the bulk run disconnects every device, the connected one too";
    EXPECT_EQ(child<QPlainTextEdit>(window, "Memo2")->toPlainText(),
              "sim:dev  bağlandı.\n>>sim:none  bağlanamadı!!!");
    EXPECT_EQ(messages, QStringList({"Terminalden veriler alındı."}));
    EXPECT_EQ(sim.readFile("veri.txt"), "00017 05/03/2024 08:05 01 00 01\r\n"
                                        "00017 05/03/2024 08:05 01 00 01 sim:dev\r\n");
}

// A record the device cannot deliver as a number: both transfers name the device and the
// record, write nothing and leave the log on the device.
TEST_F(WindowsTest, ARecordThatCannotBeConvertedIsNamedAndTheLogKept) {
    const QString records = Record("17", 1, 0, "2024-03-05 08:05:00") + '\n' +
                            Record("A17", 2, 0, "2024-03-05 17:00:00") + '\n';
    sim.addDevice("dev", {});
    sim.writeFile("dev/records.txt", records);
    sim.writeFile("Settings.ini", "[Options]\r\nveriDosya2=0\r\nVeriSil=1\r\n");
    addRow({0, "Kapı", "1", "ethernet", "1", "9600", "sim:dev", "4370", "0", "ZKSoftware"});
    Tfrmgiris window(sim.home());
    const QString named = "Kapı (sim:dev): 2. kayıt (kullanıcı \"A17\", 05.03.2024 17:00:00) "
                          "aktarılamadı: 'A17' geçerli bir tamsayı değil. Cihazın hiçbir kaydı "
                          "yazılmadı; kayıtlar cihazda bırakıldı.";
    click(window, "BitBtn4");
    click(window, "BitBtn5");
    EXPECT_EQ(messages, QStringList{named});
    EXPECT_EQ(child<QPlainTextEdit>(window, "Memo1")->toPlainText(), "");
    messages.clear();
    click(window, "BitBtn11");
    EXPECT_EQ(messages, QStringList{named});
    EXPECT_EQ(sim.readFile("dev/records.txt"), records);
    EXPECT_FALSE(sim.exists("veri.txt"));
}

TEST_F(WindowsTest, PortDialogReadsAndWritesBothPorts) {
    sim.addDevice("dev", {});
    SimulatedTerminal device(sim.path("dev"));
    ASSERT_TRUE(device.open(0));
    TfrmPortAyarla dialog(device, 1, "4370");
    EXPECT_EQ(child<QLineEdit>(dialog, "oncekiPort")->text(), "4370");
    click(dialog, "portOku");
    EXPECT_EQ(messages, QStringList({"TCP PORT =4370", "UDP PORT =4370"}));
    messages.clear();
    child<QLineEdit>(dialog, "yeniPort")->setText(" ");
    click(dialog, "ayarla");
    child<QLineEdit>(dialog, "yeniPort")->setText("5005");
    click(dialog, "ayarla");
    EXPECT_EQ(messages, QStringList({"Port No gir", "TCP PORT Ayarlandı", "UDP PORT Ayarlandı"}));
    EXPECT_EQ(sim.readFile("dev/options.txt"), "TCPPort=5005\nUDPPort=5005\n");
    messages.clear();
    sim.writeFile("dev/fail.txt", "readoption 3\nwriteoption 3\n");
    SimulatedTerminal failing(sim.path("dev"));
    ASSERT_TRUE(failing.open(0));
    TfrmPortAyarla second(failing, 1, "");
    click(second, "portOku");
    click(second, "ayarla");
    EXPECT_EQ(
        messages,
        QStringList({"HATA!!! TCP PORT Okunamadı...", "HATA!!! UDP PORT Okunamadı...",
                     "HATA!!! TCP PORT Ayarlanamadı...", "HATA!!! UDP PORT Ayarlanamadı..."}));
}

TEST_F(WindowsTest, EnrollmentWindowAsksTwiceBeforeDeletingEverything) {
    sim.addDevice("dev", {Record("6", 1, 0, "2024-03-05 08:05:00")});
    sim.writeFile("dev/users.txt", "6\tAyşe\t\t0\t1\t\t\t\n");
    SimulatedTerminal device(sim.path("dev"));
    ASSERT_TRUE(device.open(0));
    TfrmEnroll window(device, 1, "Kapı", sim.path("enroll.ini"));
    auto* log = child<QPlainTextEdit>(window, "log");
    child<QLineEdit>(window, "personelNo")->clear();
    click(window, "girilenAl");
    click(window, "girilenSil");
    EXPECT_EQ(messages, QStringList({"Kullanıcı No Gir...", "Personel No Gir..."}));
    messages.clear();

    click(window, "tumAl");
    EXPECT_EQ(log->toPlainText(), "1 pers kaydı alındı.");
    int answers = 0;
    zkui::SetPromptHandler([&](QWidget*, const zkui::Prompt& p) {
        messages << p.title + "|" + p.text;
        return ++answers < 2; // Yes to the first question, No to the second
    });
    click(window, "tumSil");
    EXPECT_EQ(messages,
              QStringList({"UYARI|Kapı Terminalindeki tüm personel kayıtları ve log bilgileri "
                           "silincecek..........",
                           "UYARI|Kapı Devam Etmek İstiyor musunuz...?"}));
    EXPECT_FALSE(sim.readFile("dev/users.txt").isEmpty());
    answers = -5;
    click(window, "tumSil");
    EXPECT_TRUE(sim.readFile("dev/users.txt").isEmpty());
    EXPECT_TRUE(log->toPlainText().endsWith("tüm kayıtlar Silindi"));
}
