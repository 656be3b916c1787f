#include "zk-collector/ui/Tfrmyeni.h"

#include "zk-collector/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* edit(QWidget* parent, const char* objectName, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(objectName);
    return e;
}

constexpr int kSerial = 0;
constexpr int kNetwork = 1;

} // namespace

Tfrmyeni::Tfrmyeni(zk::TerminalStore& store, QWidget* parent) : QDialog(parent), store(store) {
    setObjectName("Tfrmyeni");
    setWindowTitle("Terminal Ekle-Değiştir");
    name = edit(this, "cihazAdi", "Terminal");
    number = edit(this, "cihazNo", "1");
    key = edit(this, "sifre", "0");
    connection = new QComboBox(this);
    connection->setObjectName("baglantiTipi");
    connection->addItems({"comport", "tcp/ip"});
    connection->setCurrentIndex(kNetwork);
    deviceType = new QComboBox(this);
    deviceType->setObjectName("cihazTipi");
    deviceType->setEditable(true);
    deviceType->addItems({"SUPERPASS", "ZKSoftware"});

    serialGroup = new QGroupBox("com port", this);
    comPort = edit(serialGroup, "comPort", "1");
    baud = edit(serialGroup, "baud", "9600");
    auto* serialForm = new QFormLayout(serialGroup);
    serialForm->addRow("Com Port", comPort);
    serialForm->addRow("Baud", baud);

    networkGroup = new QGroupBox("tcp/ip", this);
    ip = edit(networkGroup, "ipAdres", "192.168.0.100");
    tcpPort = edit(networkGroup, "tcpPort", "4370");
    auto* networkForm = new QFormLayout(networkGroup);
    networkForm->addRow("ip adres", ip);
    networkForm->addRow("tcp port", tcpPort);

    auto* form = new QFormLayout;
    form->addRow("Cihaz Adı", name);
    form->addRow("Cihaz No", number);
    form->addRow("Şifre :", key);
    form->addRow("Bağlantı Tipi", connection);
    form->addRow("Cihaz Tipi", deviceType);

    auto* help1 = new QLabel("Şifre : bağlantı anahtarı,COMM Key:\ninternet ip üzerinden birden "
                             "fazla cihaz varsa bu değeri değiştirerek farklı cihazlara "
                             "bağlanabilirsin.",
                             this);
    auto* help2 = new QLabel("NOT:Terminalin şifresi 0 ise  burda girdiğin değer no olursa olsun "
                             "bağlanır.\nEğer terminalin şifresi 0'dan farklı ise sadece o şifre "
                             "üzerinden bağlanır. ",
                             this);
    for (QLabel* l : {help1, help2})
        l->setWordWrap(true);

    auto* saveButton = new QPushButton("Kaydet", this);
    saveButton->setObjectName("kaydet");
    auto* closeButton = new QPushButton("Kapat", this);
    closeButton->setObjectName("kapat");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(serialGroup);
    layout->addWidget(networkGroup);
    layout->addWidget(help1);
    layout->addWidget(help2);
    layout->addLayout(buttons);

    connect(connection, &QComboBox::activated, this, &Tfrmyeni::connectionTypeChanged);
    connect(saveButton, &QPushButton::clicked, this, &Tfrmyeni::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    serialGroup->setVisible(false);
}

void Tfrmyeni::connectionTypeChanged(int index) {
    serialGroup->setVisible(index == kSerial);
    networkGroup->setVisible(index == kNetwork);
    if (index == kNetwork)
        tcpPort->setText("4370");
}

void Tfrmyeni::startAdd() {
    editing = false;
    connection->setCurrentIndex(kNetwork);
    connectionTypeChanged(kNetwork);
    deviceType->setCurrentText("SUPERPASS");
}

void Tfrmyeni::startEdit(const zk::TerminalRow& row) {
    editing = true;
    editedId = row.id;
    name->setText(row.terminal);
    number->setText(row.terminalNo);
    key->setText(row.sifre);
    comPort->setText(row.comPort);
    baud->setText(row.comBaud);
    ip->setText(row.ip);
    deviceType->setCurrentText(row.cihazTipi);
    if (row.tip == "com" || row.tip == "ethernet") {
        const int index = row.tip == "com" ? kSerial : kNetwork;
        connection->setCurrentIndex(index);
        serialGroup->setVisible(index == kSerial);
        networkGroup->setVisible(index == kNetwork);
    }
    tcpPort->setText(row.netPort);
}

zk::TerminalRow Tfrmyeni::values() const {
    zk::TerminalRow row;
    row.id = editing ? editedId : 0;
    row.terminal = name->text().trimmed();
    row.terminalNo = number->text().trimmed();
    row.tip = connection->currentIndex() == kSerial ? "com" : "ethernet";
    row.comPort = comPort->text().trimmed();
    row.comBaud = baud->text().trimmed();
    row.ip = ip->text().trimmed();
    row.netPort = tcpPort->text().trimmed();
    row.sifre = key->text().trimmed();
    row.cihazTipi = deviceType->currentText().trimmed();
    return row;
}

void Tfrmyeni::save() {
    if (name->text().trimmed().isEmpty()) {
        zkui::Inform(this, "Terminal Adını Giriniz.", "UYARI");
        name->setFocus();
        return;
    }
    const zk::TerminalRow row = values();
    const bool ok = editing ? store.update(row) : store.add(row) > 0;
    if (!ok) {
        zkui::Inform(this, "Cihaz kaydedilemedi: " + store.lastError(), "UYARI");
        return;
    }
    accept();
}
