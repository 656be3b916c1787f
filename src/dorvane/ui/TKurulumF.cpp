#include "ui/TKurulumF.h"

#include "common/PasswordHash.h"
#include "core/AppPaths.h"
#include "core/Users.h"
#include "db/DatabaseSetup.h"
#include "db/NetworkShare.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TKurulumF::TKurulumF(Settings& settings, QWidget* parent) : QDialog(parent), settings(settings) {
    setObjectName("TKurulumF");
    setWindowTitle("Veri Tabanı Oluşturma");
    auto* note = new QLabel(
        QStringLiteral("Veri tabanı bulunamadı:\n%1\n\nYeni bir veri tabanı oluşturulacak. "
                       "Lütfen sistem yöneticisi (ADMIN) için bir parola belirleyiniz.")
            .arg(QDir::toNativeSeparators(settings.databasePath())));
    note->setWordWrap(true);
    passwordBox = ui::PasswordBox("passwordBox");
    confirmationBox = ui::PasswordBox("confirmationBox");
    auto* form = new QFormLayout;
    form->addRow("ADMIN Parolası", passwordBox);
    form->addRow("Parola Onay", confirmationBox);

    auto* create = new QPushButton("&Oluştur");
    create->setObjectName("createButton");
    create->setDefault(true);
    auto* cancel = new QPushButton("İ&ptal");
    auto* network = new QPushButton("Ağdaki sunucuya bağlan");
    network->setObjectName("networkButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(network);
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(460);
    connect(create, &QPushButton::clicked, this, &TKurulumF::olusturClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(network, &QPushButton::clicked, this, &TKurulumF::agBaglanClick);
}

bool TKurulumF::needed(const Settings& settings) {
    const QString database = settings.databasePath();
    return !IsServerDatabase(database) && !QFileInfo::exists(database);
}

void TKurulumF::olusturClick() {
    const QString password = passwordBox->text();
    const UserProblem problem = CheckNewPassword(password, confirmationBox->text());
    if (problem != UserProblem::None) {
        const UserMessage m = MessageFor(problem);
        ui::ShowError(this, m.title, m.text);
        passwordBox->setFocus();
        return;
    }
    const bool created = ui::Guarded(this, [&] {
        ui::WaitCursor wait;
        const QString database = settings.databasePath();
        EnsureProgramFolders();
        QDir().mkpath(QFileInfo(database).absolutePath());
        db::InitializeDatabase(database, HashPassword(password));
        settings.markLocalDatabaseIfUnset();
    });
    if (created)
        accept();
}

void TKurulumF::agBaglanClick() {
    bool given = false;
    const QString code = QInputDialog::getText(
        this, "Ağdaki sunucuya bağlan",
        "Sunucudaki yöneticinin verdiği bağlantı kodu:", QLineEdit::Password, QString(), &given);
    if (!given || code.trimmed().isEmpty())
        return;
    const bool connected = ui::Guarded(this, [&] {
        ui::WaitCursor wait;
        EnsureProgramFolders();
        const QString database = db::ConnectWithCode(ProgramFolder(), code);
        settings.setValue("Database/Path", database);
        settings.setValue("Database/Folder", database);
        settings.setAutoBackup(false); // backups are made on the server's desk
    });
    if (connected)
        accept();
}
