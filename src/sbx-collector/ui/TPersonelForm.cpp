/*
 * Edits dm.PersonelTable in a grid, where rows are added with "+", removed with "-" and saved to
 * disk on request. Personnel also moves between the table and a device. The user picks the device
 * with TCihazSecimForm, and the form connects its own TerminalControl to it. The form then hands
 * over to UploadSelectedUsers or TPersonelSecimForm and disconnects afterwards. AddSelectionMenu
 * is shared with the device-user dialog.
 */
#include "TPersonelForm.h"

#include "../DeviceConnection.h"
#include "../DeviceUsers.h"
#include "MemTableModel.h"
#include "Messages.h"
#include "TCihazSecimForm.h"
#include "TPersonelSecimForm.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sbx::ui {
namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

const QStringList kAuthorityNames = {QStringLiteral("Kullanıcı"),
                                     QStringLiteral("Tam Yetkili Admin"), QStringLiteral("Kayıtçı"),
                                     QStringLiteral("Admin")};
const QStringList kPermissionNames = {QStringLiteral("İzinsiz"), QStringLiteral("İzinli")};

void AddSelectionMenu(QTableView* grid, MemTable& table) {
    // The menu is parented to the grid, so it is deleted with the grid.
    auto* menu = new QMenu(grid);
    const std::pair<QString, Selection> entries[] = {
        {QStringLiteral("Tümünü Seç"), Selection::All},
        {QStringLiteral("Tümünü Kaldır"), Selection::None},
        {QStringLiteral("Diğerlerini Seç"), Selection::Invert}};
    for (const auto& [text, how] : entries)
        menu->addAction(text, grid, [grid, &table, how = how] {
            // The current cell is restored after ChangeSelection so the grid's cursor does not
            // move.
            const QModelIndex current = grid->currentIndex();
            ChangeSelection(table, how);
            grid->setCurrentIndex(current);
        });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, grid,
        [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

TPersonelForm::TPersonelForm(TDataModul& dm, QWidget* parent)
    : QDialog(parent), dm(dm), control(dm.programFolder()) {
    setWindowTitle(QStringLiteral("Personel Kayıtları"));
    model = new MemTableModel(
        dm.PersonelTable,
        {{"PersonelNo", "Personel No", Column::Plain, true},
         {"KartNo", "Kart No", Column::Plain, true},
         {"Yetki", "Yetki", Column::Choice, true, kAuthorityNames},
         {"Sifre", QStringLiteral("Şifre"), Column::Secret, true},
         {"IzinDurum", QStringLiteral("İzin Durumu"), Column::Choice, true, kPermissionNames},
         {"Secim", QStringLiteral("Seçim"), Column::Check, true}},
        this);
    grid = MakeGrid(model, this);
    grid->setObjectName("PersonelGrid");
    AddSelectionMenu(grid, dm.PersonelTable);

    auto* navigator = new QHBoxLayout;
    const std::pair<QString, void (TPersonelForm::*)()> tools[] = {
        {"+", &TPersonelForm::EkleButonClick}, {"-", &TPersonelForm::SilButonClick}};
    for (const auto& [text, slot] : tools) {
        auto* b = new QToolButton(this);
        b->setText(text);
        connect(b, &QToolButton::clicked, this, slot);
        navigator->addWidget(b);
    }
    navigator->addStretch();

    auto* save = button(QStringLiteral("Değişiklikleri Diske Kaydet"), "KaydetButon", this);
    auto* send = button(QStringLiteral("Cihazlara Gönder"), "GonderButon", this);
    auto* take = button(QStringLiteral("Cihazdan Al"), "AlButon", this);
    connect(save, &QPushButton::clicked, this, &TPersonelForm::KaydetButonClick);
    connect(send, &QPushButton::clicked, this, &TPersonelForm::GonderButonClick);
    connect(take, &QPushButton::clicked, this, &TPersonelForm::AlButonClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(take);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navigator);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    resize(640, 420);
}

void TPersonelForm::EkleButonClick() {
    const int row = dm.PersonelTable.appendRow();
    // Every other field starts at 0; PersonelNo is left unset and opened for editing right away.
    for (const char* field : {"KartNo", "Yetki", "Sifre", "IzinDurum", "Secim"})
        dm.PersonelTable.setValue(row, field, 0);
    grid->setCurrentIndex(model->index(row, 0));
    grid->edit(grid->currentIndex());
}

void TPersonelForm::SilButonClick() {
    // With no current cell the row is -1, and nothing is removed.
    const int row = grid->currentIndex().row();
    if (row >= 0)
        dm.PersonelTable.removeRow(row);
}

void TPersonelForm::KaydetButonClick() {
    // Leaving the cell posts a pending edit.
    const QModelIndex current = grid->currentIndex();
    grid->setCurrentIndex(QModelIndex());
    grid->setCurrentIndex(current);
    QString error;
    // The whole table is saved; on failure only the error is shown, and the edits stay in memory.
    if (!dm.savePersonnel(&error))
        ShowError(this, error);
}

int TPersonelForm::pickDevice(const QString& caption) {
    TCihazSecimForm picker(dm, caption, this);
    // The row is whatever the picker left in dm.currentDevice.
    return picker.exec() == QDialog::Accepted ? dm.currentDevice : -1;
}

void TPersonelForm::AlButonClick() {
    const int row = pickDevice(QStringLiteral("Cihazdan Al"));
    if (row < 0)
        return;
    if (!ConnectDevice(control, DeviceAddressOf(dm.CihazTable, row))) {
        Inform(this, QStringLiteral("Cihaza Bağlantı Kurulamadı!"));
        return;
    }
    // The dialog borrows the connection that is already open, and it is closed only after the
    // dialog returns.
    TPersonelSecimForm users(dm, control, dm.CihazTable.intValue(row, "MakineNo"), this);
    users.exec();
    control.disconnect();
}

void TPersonelForm::GonderButonClick() {
    const int row = pickDevice(QStringLiteral("Cihaza Gönder"));
    if (row < 0)
        return;
    if (!ConnectDevice(control, DeviceAddressOf(dm.CihazTable, row))) {
        Inform(this, QStringLiteral("Cihaza Bağlantı Kurulamadı!"));
        return;
    }
    QString error;
    const bool sent =
        UploadSelectedUsers(control, dm.CihazTable.intValue(row, "MakineNo"), dm, &error);
    // The device is disconnected before any error box opens, so the connection is not held while
    // the box waits.
    control.disconnect();
    if (!sent)
        ShowError(this, error);
}

} // namespace sbx::ui
