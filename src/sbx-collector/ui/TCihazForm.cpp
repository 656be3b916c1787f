/*
 * A dialog that edits one CihazTable row through eight input widgets. The constructor starts from
 * NewDeviceValues and, for an existing row, overlays every field of that row before calling load.
 * KaydetButonClick first appends a row only when adding. It then writes the widgets back, saves
 * the whole device table through dm.saveDevices, and closes only when that save succeeds. Because
 * row is replaced by the appended index, savedRow reports the new device to the caller.
 */
#include "TCihazForm.h"

#include "Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sbx::ui {
namespace {

QSpinBox* spin(QWidget* parent) {
    auto* s = new QSpinBox(parent);
    // All three spin boxes share this range, so larger stored values are clamped when loaded.
    s->setRange(0, 999999);
    return s;
}

QComboBox* choices(QWidget* parent, const QStringList& names, int first) {
    auto* box = new QComboBox(parent);
    for (int i = 0; i < names.size(); ++i)
        box->addItem(names[i], first + i);
    return box;
}

} // namespace

TCihazForm::TCihazForm(TDataModul& dm, int row, QWidget* parent)
    : QDialog(parent), dm(dm), row(row) {
    setWindowTitle(QStringLiteral("Cihaz Ekle / Düzenle"));
    number = spin(this);
    name = new QLineEdit(this);
    name->setMaxLength(30);
    machine = spin(this);
    connection = choices(this, {"Ethernet", "Comm Port", QStringLiteral("USB Bağlantısı")}, 1);
    address = new QLineEdit(this);
    address->setMaxLength(20);
    port = spin(this);
    password = new QLineEdit(this);
    password->setMaxLength(10);
    password->setEchoMode(QLineEdit::Password);
    direction = choices(
        this, {QStringLiteral("Giriş / Çıkış"), QStringLiteral("Giriş"), QStringLiteral("Çıkış")},
        0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cihaz No :"), number);
    form->addRow(QStringLiteral("Cihaz Adı :"), name);
    form->addRow(QStringLiteral("Makine No :"), machine);
    form->addRow(QStringLiteral("Bağlantı Tipi :"), connection);
    form->addRow(QStringLiteral("IP Adresi :"), address);
    form->addRow(QStringLiteral("Port:"), port);
    form->addRow(QStringLiteral("Parola :"), password);
    form->addRow(QStringLiteral("Gir-Çık Durumu :"), direction);
    auto* buttons = new QDialogButtonBox(this);
    auto* save =
        buttons->addButton(QStringLiteral("Kaydet ve Kapat"), QDialogButtonBox::AcceptRole);
    save->setObjectName("KaydetButon");
    auto* cancel = buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("IptalButon");
    connect(save, &QPushButton::clicked, this, &TCihazForm::KaydetButonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    QVariantMap values = NewDeviceValues();
    // Copies every table field, not only the edited ones, into the map that load reads.
    if (row >= 0)
        for (const FieldDef& f : dm.CihazTable.fields())
            values[f.name] = dm.CihazTable.value(row, f.name);
    load(values);
}

void TCihazForm::load(const QVariantMap& v) {
    number->setValue(v.value("CihazNo").toInt());
    name->setText(v.value("CihazAdi").toString());
    machine->setValue(v.value("MakineNo").toInt());
    // An unknown type gives findData -1, which leaves the combo with no selection. The direction
    // combo below falls back to its first entry instead.
    connection->setCurrentIndex(connection->findData(v.value("BaglantiTipi").toInt()));
    address->setText(v.value("IPAdres").toString());
    port->setValue(v.value("Port").toInt());
    password->setText(v.value("Parola").toString());
    direction->setCurrentIndex(std::max(0, direction->findData(v.value("GCTip").toInt())));
}

void TCihazForm::KaydetButonClick() {
    MemTable& t = dm.CihazTable;
    const bool adding = row < 0;
    if (adding) {
        // After an append, row is no longer negative, so a second click after a failed save
        // rewrites this row instead of appending another.
        row = t.appendRow();
        const QVariantMap fresh = NewDeviceValues();
        // Fields that are not on the form get their defaults for a new device.
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            t.setValue(row, it.key(), it.value());
    }
    t.setValue(row, "CihazNo", number->value());
    t.setValue(row, "CihazAdi", name->text());
    t.setValue(row, "MakineNo", machine->value());
    t.setValue(row, "BaglantiTipi", connection->currentData());
    // An empty IP address or password is stored as a null value, not as an empty string.
    t.setValue(row, "IPAdres", address->text().isEmpty() ? QVariant() : QVariant(address->text()));
    t.setValue(row, "Port", port->value());
    t.setValue(row, "Parola", password->text().isEmpty() ? QVariant() : QVariant(password->text()));
    t.setValue(row, "GCTip", direction->currentData());
    QString error;
    if (!dm.saveDevices(&error)) {
        ShowError(this, error);
        return;
    }
    accept();
}

} // namespace sbx::ui
