/*
 * Builds the main window as three tabs and acts on the devices in dm.CihazTable. The transfer tab
 * and the device tab each show their own MemTableModel over that same table. The constructor
 * builds every widget first and only then calls FormCreate, which loads data through dm.startUp
 * and fills the settings fields. dm.currentDevice is the shared current row: the device grid's
 * selection writes it, and the edit, delete, test and maintenance actions read it back through
 * currentDevice(), which yields -1 when it is out of range. Device work goes through the single
 * TerminalControl member, which each action disconnects after a successful connection.
 */
#include "TAnaForm.h"

#include "../DeviceConnection.h"
#include "../DeviceUsers.h"
#include "../Transfer.h"
#include "MemTableModel.h"
#include "Messages.h"
#include "TCihazForm.h"
#include "TPersonelForm.h"
#include "TZamanAyarForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sbx::ui {
namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Same order as the connection combo in TCihazForm, which stores the values 1, 2 and 3 for these
// names.
const QStringList kConnectionNames = {"Ethernet", "Comm Port", QStringLiteral("USB Bağlantısı")};

void processPaintEvents() {
    // Repaints during a long run without handling clicks or key presses, so buttons cannot be
    // pressed again while a transfer is running.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TAnaForm::TAnaForm(TDataModul& dm, QWidget* parent)
    : QWidget(parent), dm(dm), control(dm.programFolder()) {
    // Both models wrap the same dm.CihazTable, so a change made in one grid shows in the other.
    transferModel =
        new MemTableModel(dm.CihazTable,
                          {{"CihazAdi", QStringLiteral("Cihaz Adı")},
                           {"TransferDurumu", QStringLiteral("Transfer Durumu"), Column::Progress},
                           {"Aciklama", QStringLiteral("Açıklama")}},
                          this);
    deviceModel = new MemTableModel(dm.CihazTable,
                                    {{"Isaret", QStringLiteral("Seç"), Column::Check, true},
                                     {"CihazNo", "Cz.No"},
                                     {"CihazAdi", QStringLiteral("Cihaz Adı")},
                                     {"BaglantiTipi", QStringLiteral("Bağlantı Tipi"),
                                      Column::Choice, false, kConnectionNames, 1},
                                     {"IPAdres", "IP Adresi"},
                                     {"MakineNo", "Mk.No"},
                                     {"Parola", "Parola", Column::Secret},
                                     {"Port", "Port"}},
                                    this);
    // Ticking a row's check box saves the whole device table at once; the row number passed in is
    // ignored.
    deviceModel->checkChanged = [this](int) { v_IsaretPropertiesChange(); };

    tabs = new QTabWidget(this);
    tabs->addTab(transferTab(), QStringLiteral("Hareketleri Aktar"));
    tabs->addTab(devicesTab(), QStringLiteral("Cihaz Ayarları"));
    tabs->addTab(settingsTab(), QStringLiteral("Ayarlar"));
    auto* close = button(QStringLiteral("Kapat"), "KapatButon", this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(880, 480);
    // Must run last: it writes to AdresEdit and KayitSilbox and moves deviceGrid, which the tab
    // builders create.
    FormCreate();
}

QWidget* TAnaForm::transferTab() {
    auto* page = new QWidget(this);
    transferGrid = MakeGrid(transferModel, page);
    transferGrid->setObjectName("TransferGrid");
    // The transfer grid is display-only; its rows are edited on the device tab.
    transferGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* aktar = button(QStringLiteral("Bilgileri Aktar"), "AktarButon", page);
    connect(aktar, &QPushButton::clicked, this, &TAnaForm::AktarButonClick);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(transferGrid);
    layout->addWidget(aktar, 0, Qt::AlignRight);
    return page;
}

QWidget* TAnaForm::devicesTab() {
    auto* page = new QWidget(this);
    deviceGrid = MakeGrid(deviceModel, page);
    deviceGrid->setObjectName("CihazGrid");
    // An invalid index, as when the selection is cleared, leaves the previously stored device
    // unchanged.
    connect(deviceGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (now.isValid())
                    this->dm.currentDevice = now.row();
            });
    // Each entry pairs a caption with an object name and a slot, so adding a device button means
    // adding one entry here.
    const std::pair<QString, std::pair<const char*, void (TAnaForm::*)()>> buttons[] = {
        {QStringLiteral("Cihaz Ekle"), {"CihazEkleButon", &TAnaForm::CihazEkleButonClick}},
        {QStringLiteral("Düzenle"), {"CihazDuzenleButon", &TAnaForm::CihazDuzenleButonClick}},
        {QStringLiteral("Sil"), {"CihazSilButon", &TAnaForm::CihazSilButonClick}},
        {QStringLiteral("Bağlantı Test"), {"TestButon", &TAnaForm::TestButonClick}},
        {QStringLiteral("Yetkilileri Sil"), {"YetkiliSilButon", &TAnaForm::YetkiliSilButonClick}},
        {QStringLiteral("Yedekleri Sil"), {"YedekSilButon", &TAnaForm::YedekSilButonClick}},
        {QStringLiteral("Tarih/Saat Ayarla"), {"TarihSaatButon", &TAnaForm::TarihSaatButonClick}},
    };
    auto* column = new QVBoxLayout;
    for (const auto& [text, what] : buttons) {
        auto* b = button(text, what.first, page);
        connect(b, &QPushButton::clicked, this, what.second);
        column->addWidget(b);
    }
    column->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(deviceGrid, 1);
    layout->addLayout(column);
    return page;
}

QWidget* TAnaForm::settingsTab() {
    auto* page = new QWidget(this);
    AdresEdit = new QLineEdit(page);
    AdresEdit->setObjectName("AdresEdit");
    AdresKaydetButon = button(QStringLiteral("Kaydet"), "AdresKaydetButon", page);
    auto* degistir = button(QStringLiteral("Değiştir"), "DegistirButon", page);
    connect(AdresKaydetButon, &QPushButton::clicked, this, &TAnaForm::AdresKaydetButonClick);
    connect(degistir, &QPushButton::clicked, this, &TAnaForm::DegistirButonClick);
    // FormCreate's setText also fires this signal, so showEvent switches the button off again when
    // the window appears.
    connect(AdresEdit, &QLineEdit::textChanged, this,
            [this] { AdresKaydetButon->setEnabled(true); });

    KayitSilbox =
        new QCheckBox(QStringLiteral("Aktarımdan sonra cihazdaki kayıtlar silinsin"), page);
    KayitSilbox->setObjectName("KayitSilbox");
    // Hidden but still loaded in FormCreate and written back whenever it is toggled.
    KayitSilbox->hide();
    // Writes AktarimdanSonraSil as 1 or 0 as soon as the box changes. FormCreate's setChecked
    // triggers this only when the loaded value differs from the initial unchecked state.
    connect(KayitSilbox, &QCheckBox::toggled, this, [this](bool on) {
        KaydetInt(this->dm.programFolder(), kSettingsSection, "AktarimdanSonraSil", on ? 1 : 0);
    });

    YedekBox = new QCheckBox(QStringLiteral("Cihazlardan yedekleri al"), page);
    YedekBox->setObjectName("YedekBox");
    dateRange = new QGroupBox(page);
    TarihindenEdit = new QLineEdit(dateRange);
    TarihindenEdit->setObjectName("TarihindenEdit");
    TarihineEdit = new QLineEdit(dateRange);
    TarihineEdit->setObjectName("TarihineEdit");
    for (QLineEdit* e : {TarihindenEdit, TarihineEdit})
        e->setPlaceholderText(QStringLiteral("GG.AA.YYYY"));
    auto* range = new QHBoxLayout(dateRange);
    range->addWidget(TarihindenEdit);
    range->addWidget(new QLabel(QStringLiteral("Tarihinden"), dateRange));
    range->addWidget(TarihineEdit);
    range->addWidget(new QLabel(QStringLiteral("Tarihine"), dateRange));
    // The date range stays hidden until YedekBox is ticked, and from then on its visibility
    // follows the box.
    dateRange->hide();
    connect(YedekBox, &QCheckBox::toggled, dateRange, &QWidget::setVisible);

    auto* personel = button(QStringLiteral("Personel Kayıtları"), "PersonelButon", page);
    connect(personel, &QPushButton::clicked, this, &TAnaForm::PersonelButonClick);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("Kayıtları aktarmak istediğiniz dosyaı seçin"), page));
    auto* path = new QHBoxLayout;
    path->addWidget(AdresEdit, 1);
    path->addWidget(AdresKaydetButon);
    path->addWidget(degistir);
    layout->addLayout(path);
    layout->addWidget(KayitSilbox);
    layout->addWidget(YedekBox);
    layout->addWidget(dateRange);
    layout->addStretch();
    layout->addWidget(personel, 0, Qt::AlignLeft);
    return page;
}

void TAnaForm::FormCreate() {
    setWindowTitle(QString::fromUtf8(kCaption));
    QString error;
    // A failed start-up does not stop the form: the fields are filled from whatever dm holds, and
    // the error is shown afterwards.
    const bool loaded = dm.startUp(&error);
    AdresEdit->setText(dm.transactionFile);
    KayitSilbox->setChecked(dm.eraseAfterTransfer);
    if (!loaded)
        ShowError(this, error);
    // On an empty table this stores 0 without moving the grid, and currentDevice() then reports
    // -1.
    selectDevice(0);
}

void TAnaForm::showEvent(QShowEvent* event) {
    AdresKaydetButon->setEnabled(false);
    QWidget::showEvent(event);
}

int TAnaForm::currentDevice() const {
    const int row = dm.currentDevice;
    // For example, with 3 rows a stored value of 3 gives -1, so callers can treat any negative
    // result as "no device".
    return row >= 0 && row < dm.CihazTable.rowCount() ? row : -1;
}

void TAnaForm::selectDevice(int row) {
    // The stored value is clamped to at least 0 even for -1, and the grid moves only when the row
    // exists. For example, deleting the only row passes min(0, -1) = -1, which stores 0 and leaves
    // the grid alone.
    dm.currentDevice = std::max(0, row);
    if (row >= 0 && row < dm.CihazTable.rowCount())
        deviceGrid->setCurrentIndex(deviceModel->index(row, 1));
}

void TAnaForm::saveDevices() {
    QString error;
    if (!dm.saveDevices(&error))
        ShowError(this, error);
}

bool TAnaForm::readBackupDates(QDate* from, QDate* to) {
    // An empty edit yields a null QDate, meaning no bound on that side. The first unreadable text
    // stops the loop with an error, leaving the later date unset.
    for (auto [edit, date] : {std::pair{TarihindenEdit, from}, std::pair{TarihineEdit, to}}) {
        const QString text = edit->text().trimmed();
        *date = text.isEmpty() ? QDate() : QDate::fromString(text, "dd.MM.yyyy");
        if (!text.isEmpty() && !date->isValid()) {
            ShowError(this, QStringLiteral("Geçersiz tarih: %1 (GG.AA.YYYY olmalı)").arg(text));
            return false;
        }
    }
    return true;
}

void TAnaForm::AktarButonClick() {
    TransferOptions options;
    options.backup = YedekBox->isChecked();
    if (options.backup && !readBackupDates(&options.from, &options.to))
        return;
    // Transfer is given dm, so the current row is captured beforehand and restored through
    // selectDevice afterwards; -1 is restored as 0.
    const int remembered = currentDevice();
    Transfer transfer(dm, control);
    transfer.refresh = processPaintEvents;
    transfer.yield = processPaintEvents;
    // The wait cursor covers only the blocking run, and it is restored before any message box
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TransferResult result = transfer.run(options);
    QApplication::restoreOverrideCursor();
    selectDevice(remembered);
    // Both messages can appear after the same run.
    if (result.noDeviceSelected)
        Inform(this, QString::fromUtf8(kNoDeviceSelected));
    if (!result.fileError.isEmpty())
        ShowError(this, result.fileError);
}

void TAnaForm::CihazEkleButonClick() {
    // A row of -1 asks for a new device, and savedRow then gives the appended row to select.
    TCihazForm editor(dm, -1, this);
    if (editor.exec() == QDialog::Accepted)
        selectDevice(editor.savedRow());
}

void TAnaForm::CihazDuzenleButonClick() {
    const int row = currentDevice();
    if (row < 0)
        return;
    TCihazForm editor(dm, row, this);
    // The dialog result is ignored; the row is reselected whether the dialog was saved or
    // cancelled.
    editor.exec();
    selectDevice(row);
}

void TAnaForm::CihazSilButonClick() {
    const int row = currentDevice();
    // The confirmation is asked only when a device row exists, because of short-circuit
    // evaluation.
    if (row < 0 || !Confirm(this, QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz?")))
        return;
    dm.CihazTable.removeRow(row);
    saveDevices();
    // The selection stays at the same position or falls back to the new last row. For example,
    // deleting row 2 of 3 leaves 2 rows, and min(2, 1) selects row 1.
    selectDevice(std::min(row, dm.CihazTable.rowCount() - 1));
}

void TAnaForm::v_IsaretPropertiesChange() {
    saveDevices();
}

void TAnaForm::TestButonClick() {
    const int row = currentDevice();
    if (row < 0)
        return;
    if (ConnectDevice(control, DeviceAddressOf(dm.CihazTable, row))) {
        // The disconnect happens only after a successful connection; a failed attempt only
        // reports.
        control.disconnect();
        Inform(this, QStringLiteral("Bağlantı Kuruldu"));
    } else {
        Inform(this, QStringLiteral("Bağlantı Kurulamadı ! ! !"));
    }
}

bool TAnaForm::connectCurrentForMaintenance() {
    const int row = currentDevice();
    if (row < 0)
        return false;
    const DeviceAddress device = DeviceAddressOf(dm.CihazTable, row);
    // A connection type outside Ethernet..Usb returns false with no message, unlike a failed
    // connection.
    if (device.connectionType < Ethernet || device.connectionType > Usb)
        return false;
    if (ConnectDevice(control, device))
        return true;
    Inform(this, QStringLiteral("Bağlantı Kurulamadı ! ! !"));
    return false;
}

void TAnaForm::YetkiliSilButonClick() {
    // The device is contacted only after the user answers Yes.
    if (!Confirm(this, QStringLiteral("Cihaza giriş yetkisi olan tüm personelin yetkileri "
                                      "kaldırılacaktır. Yetkileri kaldırmak istediğinizden emin "
                                      "misiniz?")) ||
        !connectCurrentForMaintenance())
        return;
    // currentDevice() is read again here and still names the row that connectCurrentForMaintenance
    // just connected, since nothing runs in between.
    RemoveAllAuthority(control, dm.CihazTable.intValue(currentDevice(), "MakineNo"));
    control.disconnect();
}

void TAnaForm::YedekSilButonClick() {
    if (!Confirm(this, QStringLiteral("Silme işlemini yapmadan önce cihazdaki tüm kayıtların "
                                      "bilgisayara aktarıldığından emin olun. \rBu işlem "
                                      "sonucunda cihazdaki hareket kayıtları geri dönülemez "
                                      "şekilde silinecektir. Cihazdaki tüm hareket kayıtlarını "
                                      "silmek istediğinize emin misiniz?")) ||
        !connectCurrentForMaintenance())
        return;
    ClearRecordLog(control, dm.CihazTable.intValue(currentDevice(), "MakineNo"));
    control.disconnect();
    Inform(this, QStringLiteral("Silme işlemi tamamlandı."));
}

void TAnaForm::TarihSaatButonClick() {
    if (!connectCurrentForMaintenance())
        return;
    // The clock dialog works over the already-open connection, which is closed only after the
    // dialog returns.
    TZamanAyarForm clock(control, dm.CihazTable.intValue(currentDevice(), "MakineNo"), this);
    clock.exec();
    control.disconnect();
}

void TAnaForm::DegistirButonClick() {
    // Starts in the program folder. AnyFile also accepts a name that does not exist yet.
    QFileDialog dialog(this, QString(), dm.programFolder());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    if (file.isEmpty())
        return;
    // setText enables Kaydet through textChanged, even though dm has already received the file.
    AdresEdit->setText(file);
    dm.setTransactionFile(file);
}

void TAnaForm::AdresKaydetButonClick() {
    // An empty path is ignored, and the button stays enabled.
    if (AdresEdit->text().isEmpty())
        return;
    dm.setTransactionFile(AdresEdit->text());
    AdresKaydetButon->setEnabled(false);
}

void TAnaForm::PersonelButonClick() {
    TPersonelForm people(dm, this);
    people.exec();
    // The personnel form's device picker can change dm.currentDevice, so the grid is resynced to
    // it.
    selectDevice(dm.currentDevice);
}

} // namespace sbx::ui
