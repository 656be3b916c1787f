#include "zk-collector/ui/TfrmPortAyarla.h"

#include "zk-collector/ui/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPortAyarla::TfrmPortAyarla(zk::TerminalControl& control, int machine,
                               const QString& previousPort, QWidget* parent)
    : QDialog(parent), control(control), machine(machine) {
    setObjectName("TfrmPortAyarla");
    setWindowTitle("TCP Port Ayarla");
    previous = new QLineEdit(previousPort, this);
    previous->setObjectName("oncekiPort");
    previous->setReadOnly(true);
    next = new QLineEdit("4370", this);
    next->setObjectName("yeniPort");
    auto* form = new QFormLayout;
    form->addRow("Önceki Port", previous);
    form->addRow("Yeni Port", next);

    auto* read = new QPushButton("Port Oku", this);
    read->setObjectName("portOku");
    auto* write = new QPushButton("Ayarla", this);
    write->setObjectName("ayarla");
    auto* close = new QPushButton("Kapat", this);
    close->setObjectName("kapat");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {read, write, close})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(
        new QLabel("port değişdikten sonra  terminal bağlantı ekranında port no düzelt", this));
    layout->addLayout(buttons);

    connect(read, &QPushButton::clicked, this, &TfrmPortAyarla::readPorts);
    connect(write, &QPushButton::clicked, this, &TfrmPortAyarla::writePorts);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPortAyarla::readPorts() {
    for (const QString name : {"TCP", "UDP"}) {
        QString value;
        if (control.readOption(machine, name + "Port", value))
            zkui::Inform(this, name + " PORT =" + value);
        else
            zkui::Inform(this, "HATA!!! " + name + " PORT Okunamadı...");
    }
}

void TfrmPortAyarla::writePorts() {
    const QString text = next->text().trimmed();
    if (text.isEmpty()) {
        zkui::Inform(this, "Port No gir");
        next->setFocus();
        return;
    }
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok) {
        zkui::Inform(this, QStringLiteral("'%1' geçerli bir tamsayı değil.").arg(text));
        return;
    }
    for (const QString name : {"TCP", "UDP"}) {
        if (control.writeOption(machine, name + "Port", QString::number(port)))
            zkui::Inform(this, name + " PORT Ayarlandı");
        else
            zkui::Inform(this, "HATA!!! " + name + " PORT Ayarlanamadı...");
    }
}
