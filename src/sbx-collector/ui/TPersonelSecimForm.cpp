/*
 * Lists the users read from one device into dm.PersonelTampon and lets the user tick the rows to
 * copy into the local personnel data. The dialog borrows the caller's already-connected
 * TerminalControl and never disconnects it. The machine number given to the constructor is used
 * both for reading the buffer and for the later copy.
 */
#include "TPersonelSecimForm.h"

#include "../DeviceUsers.h"
#include "MemTableModel.h"
#include "Messages.h"
#include "TPersonelForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sbx::ui {

TPersonelSecimForm::TPersonelSecimForm(TDataModul& dm, TerminalControl& control, int machine,
                                       QWidget* parent)
    : QDialog(parent), dm(dm), control(control), machine(machine) {
    setWindowTitle(QStringLiteral("Cihazdaki Personeller"));
    auto* model = new MemTableModel(
        dm.PersonelTampon,
        {{"PersonelNo", "Personel No"},
         {"KartNo", "Kart No"},
         {"Yetki", "Yetki", Column::Choice, false, kAuthorityNames},
         {"Sifre", QStringLiteral("Şifre"), Column::Secret},
         {"IzinDurum", QStringLiteral("İzin Durumu"), Column::Choice, false, kPermissionNames},
         {"Secim", QStringLiteral("Seçim"), Column::Check, true}},
        this);
    auto* grid = MakeGrid(model, this);
    grid->setObjectName("TamponGrid");
    AddSelectionMenu(grid, dm.PersonelTampon);
    auto* copy = new QPushButton(QStringLiteral("Seçilenleri Bilgisayara Kopyala"), this);
    copy->setObjectName("KopyalaButon");
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName("IptalButon");
    connect(copy, &QPushButton::clicked, this, &TPersonelSecimForm::KopyalaButonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    resize(600, 400);
    // The buffer is filled last, once the model is attached to it; the result of the read is not
    // checked.
    FillDeviceUserBuffer(control, machine, dm.PersonelTampon);
}

void TPersonelSecimForm::KopyalaButonClick() {
    QString error;
    // On failure the dialog stays open, so the user can retry or cancel.
    if (!CopySelectedUsers(control, machine, dm, &error)) {
        ShowError(this, error);
        return;
    }
    accept();
}

} // namespace sbx::ui
