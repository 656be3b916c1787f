#include "ui/TPassf.h"

#include "core/Session.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kConnectionTitle = "Veri Tabanı Bağlantı Hatası";
const char* const kConnectionQuestion =
    "Veri Tabanı Bağlantı Hatası.: Veri tabanının belirtildiği yol yanlış veya server "
    "kapalı.Veri tabanının yolunu şimdi belirtmek istermisiniz..?";
const char* const kPathNote =
    "Veri tabanının yolu Data/Settings.ini dosyasının [Database] bölümündeki Path anahtarında "
    "belirtilir (sunucudaki bir veri tabanı için sunucu:yol).\n\nYolu düzelttikten sonra "
    "\"Tamam\" düğmesine yeniden basınız.";
const char* const kWrongLoginTitle = "Kullanıcı Giriş Hatası";
const char* const kWrongLogin = "Girmiş olduğunuz Kullanıcı Adı veya Parola yanlış. Lütfen "
                                "Kullanıcı Adını ve Parolasını giriniz...";

} // namespace

TPassf::TPassf(TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dm(dm), settings(settings) {
    setObjectName("TPassf");
    setWindowTitle("Kullanıcı Girişi");
    buildControls();
    ui::Guarded(this, [&] { userBox->setText(ReadLastUser(settings.textCipher())); });
    userBox->setFocus();
}

void TPassf::buildControls() {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* heading = new QLabel("Kullanıcı Girişi");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);

    userBox = new QLineEdit;
    userBox->setObjectName("userBox");
    userBox->setMaxLength(10);
    passwordBox = ui::PasswordBox("passwordBox");
    auto* form = new QFormLayout;
    form->addRow("Kullanıcı Adı", userBox);
    form->addRow("Kullanıcı Parolası", passwordBox);

    okButton = new QPushButton("&Tamam");
    okButton->setObjectName("okButton");
    okButton->setAutoDefault(false);
    auto* cancelButton = new QPushButton("İ&ptal");
    cancelButton->setObjectName("cancelButton");
    cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(userBox, &QLineEdit::returnPressed, passwordBox, qOverload<>(&QWidget::setFocus));
    connect(passwordBox, &QLineEdit::returnPressed, this, &TPassf::tamamClick);
    connect(okButton, &QPushButton::clicked, this, &TPassf::tamamClick);
    connect(cancelButton, &QPushButton::clicked, this, &TPassf::iptalClick);
}

bool TPassf::connectDatabase() {
    try {
        dm.connect(settings.databasePath());
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

void TPassf::tamamClick() {
    if (!connectDatabase()) {
        if (ui::AskYesNo(this, kConnectionTitle, kConnectionQuestion))
            ui::ShowInformation(this, kConnectionTitle, kPathNote);
        else
            reject();
        return;
    }
    QString storedName;
    bool accepted = false;
    if (!ui::Guarded(this, [&] {
            accepted = CheckLogin(dm, userBox->text(), passwordBox->text(), &storedName);
        }))
        return;
    if (!accepted) {
        ui::ShowError(this, kWrongLoginTitle, kWrongLogin);
        userBox->setFocus();
        return;
    }
    if (!ui::Guarded(this, [&] { WriteLastUser(settings.textCipher(), userBox->text()); }))
        return;
    user = storedName;
    accept();
}

void TPassf::iptalClick() {
    if (parentWidget())
        parentWidget()->window()->showMinimized();
    reject();
}
