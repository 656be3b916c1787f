#include "ui/TSunucuF.h"

#include "core/AppPaths.h"
#include "db/NetworkShare.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSunucuF::TSunucuF(TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent), dm(dm), settings(settings) {
    setObjectName("TSunucuF");
    setWindowTitle("Ağda Paylaşım");
    stateLabel = new QLabel;
    stateLabel->setObjectName("stateLabel");
    stateLabel->setWordWrap(true);
    addressBox = new QLineEdit;
    addressBox->setObjectName("addressBox");
    addressBox->setPlaceholderText("bütün adresler");
    portBox = new QLineEdit;
    portBox->setObjectName("portBox");
    portBox->setValidator(new QIntValidator(1, 65535, portBox));
    portBox->setPlaceholderText("kurulumun kapısı");
    auto* form = new QFormLayout;
    form->addRow("Adres", addressBox);
    form->addRow("Kapı", portBox);
    codeBox = new QPlainTextEdit;
    codeBox->setObjectName("codeBox");
    codeBox->setReadOnly(true);
    codeBox->setMaximumHeight(70);
    codeBox->setPlaceholderText("Bağlantı kodu paylaşınca bir kez burada gösterilir.");

    auto* share = new QPushButton("&Paylaş");
    share->setObjectName("shareButton");
    auto* unshare = new QPushButton("Paylaşımı &Kapat");
    unshare->setObjectName("unshareButton");
    auto* close = new QPushButton("Ka&pat");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(share);
    buttons->addWidget(unshare);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stateLabel);
    layout->addLayout(form);
    layout->addWidget(codeBox);
    layout->addLayout(buttons);
    setMinimumWidth(520);
    connect(share, &QPushButton::clicked, this, &TSunucuF::paylasClick);
    connect(unshare, &QPushButton::clicked, this, &TSunucuF::kapatClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    showState();
}

void TSunucuF::showState() {
    ui::Guarded(this, [&] {
        const db::ShareState s = db::SharedState(ProgramFolder());
        stateLabel->setText(
            s.shared ? QStringLiteral("Veri tabanı ağda paylaşılıyor: %1, kapı %2.")
                           .arg(s.address.isEmpty() ? QStringLiteral("bütün adresler") : s.address)
                           .arg(s.port)
                     : QStringLiteral("Veri tabanı ağda paylaşılmıyor. Paylaşırken sunucu yeniden "
                                      "başlar: önce diğer pencereleri kapatın."));
    });
}

// The server restarted under the program's own connection.
void TSunucuF::reconnect() {
    ui::Guarded(this, [&] { dm.connect(settings.databasePath()); });
}

void TSunucuF::paylasClick() {
    QString code;
    const bool shared = ui::Guarded(this, [&] {
        code = db::ShareDatabase(ProgramFolder(), settings.databasePath(),
                                 addressBox->text().trimmed(), portBox->text().toInt());
    });
    reconnect();
    showState();
    if (shared)
        codeBox->setPlainText(code);
}

void TSunucuF::kapatClick() {
    codeBox->clear();
    bool closed = false;
    ui::Guarded(this, [&] { closed = db::UnshareDatabase(ProgramFolder()); });
    reconnect();
    showState();
    if (closed)
        ui::ShowInformation(this, "Bilgi",
                            "Ağdaki paylaşım kapatıldı; verilmiş bağlantı kodları artık geçersiz.");
}
