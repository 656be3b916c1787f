#include "zk-collector/ui/Tfrmgiris.h"

#include "zk-collector/ui/Prompts.h"
#include "zk-collector/ui/TfrmEnroll.h"
#include "zk-collector/ui/TfrmPortAyarla.h"
#include "zk-collector/ui/Tfrmyeni.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kProgressScale = 1000;

QPushButton* button(QWidget* parent, const char* objectName, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

const QStringList kGridColumns{"Terminal", "TerminalNo", "Tip",   "Ip",       "NetPort",
                               "ComPort",  "ComBaud",    "Sifre", "CihazTipi"};

QStringList cellsOf(const zk::TerminalRow& r) {
    return {r.terminal, r.terminalNo, r.tip,   r.ip,       r.netPort,
            r.comPort,  r.comBaud,    r.sifre, r.cihazTipi};
}

} // namespace

Tfrmgiris::Tfrmgiris(const QString& programFolder, QWidget* parent)
    : QWidget(parent), folder(programFolder), control(programFolder) {
    setObjectName("Tfrmgiris");
    setWindowTitle("zk-collector");
    buildControls();
    editor = new Tfrmyeni(store, this);
    // The window keeps painting while a terminal is slow to answer; input waits until the
    // call ends, so that no second operation starts on the same link.
    control.setWaitHook([] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    tabs->setCurrentIndex(1);
    setConnectionButtons(false);

    bool created = false;
    QString error;
    const QString dbPath = QDir(folder).filePath("Data.db");
    if (!store.open(dbPath, &created, &error))
        startupNote = "Data.db açılamadı: " + error;
    else if (created)
        startupNote = "Data dosyası bulunamadı.....\nBoş cihaz listesiyle yeni bir Data.db "
                      "oluşturuldu.";
    refreshList();
    const zk::CollectorOptions o = zk::LoadOptions(folder);
    secondFile->setChecked(o.secondFile);
    clearAfterRead->setChecked(o.clearAfterRead);
}

Tfrmgiris::~Tfrmgiris() = default;

void Tfrmgiris::buildControls() {
    grid = new QTableWidget(0, int(kGridColumns.size()), this);
    grid->setObjectName("DBGrid1");
    grid->setHorizontalHeaderLabels(kGridColumns);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);

    auto* addButton = button(this, "BitBtn1", "Ekle");
    auto* editButton = button(this, "BitBtn2", "Değiştir");
    auto* deleteButton = button(this, "BitBtn3", "Sil");
    readClockButton = button(this, "BitBtn7", "Tarih-Saat Oku");
    setClockButton = button(this, "BitBtn6", "Tarih-Saat Ayarla");
    adminButton = button(this, "BitBtn8", "Admin Sil");
    enrollButton = button(this, "SpeedButton1", "Kayıt(P.izi,Yüz,Kart)");
    auto* usbButton = button(this, "BitBtn10", "usb->text (veri.txt)");
    secondFile = new QCheckBox("2. veri dosyası kaydet", this);
    secondFile->setObjectName("CheckBox1");
    clearAfterRead = new QCheckBox("verileri aldıktan sonra sil", this);
    clearAfterRead->setObjectName("CheckBox2");
    auto* saveButton = button(this, "Button2", "kaydet");

    auto* deviceButtons = new QHBoxLayout;
    for (QWidget* w : {addButton, editButton, deleteButton, readClockButton, setClockButton,
                       adminButton, enrollButton, usbButton})
        deviceButtons->addWidget(w);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(secondFile);
    optionsRow->addWidget(clearAfterRead);
    optionsRow->addWidget(saveButton);
    optionsRow->addStretch();

    tabs = new QTabWidget(this);
    tabs->setObjectName("PageControl1");
    auto* single = new QWidget;
    connectButton = button(single, "BitBtn4", "BAGLAN");
    progress = new QProgressBar(single);
    progress->setObjectName("ProgressBar1");
    progress->setRange(0, kProgressScale);
    progress->setValue(0);
    transferButton = button(single, "BitBtn5", "Verileri Aktar");
    auto* singleLayout = new QVBoxLayout(single);
    singleLayout->addWidget(connectButton);
    singleLayout->addWidget(progress);
    singleLayout->addWidget(transferButton);
    singleLayout->addStretch();
    tabs->addTab(single, "Standart Veri Aktarma");

    auto* bulk = new QWidget;
    bulkButton = button(bulk, "BitBtn11", "Bağlanıp Verileri Aktar");
    cancelButton = button(bulk, "BitBtn12", "işlemi iptal et");
    bulkLog = new QPlainTextEdit(bulk);
    bulkLog->setObjectName("Memo2");
    bulkLog->setReadOnly(true);
    auto* bulkLayout = new QVBoxLayout(bulk);
    auto* bulkButtons = new QHBoxLayout;
    bulkButtons->addWidget(bulkButton);
    bulkButtons->addWidget(cancelButton);
    bulkLayout->addLayout(bulkButtons);
    bulkLayout->addWidget(bulkLog);
    tabs->addTab(bulk, "Toplu Veri Aktarma");

    lines = new QPlainTextEdit(this);
    lines->setObjectName("Memo1");
    lines->setReadOnly(true);
    counter = new QLabel(this);
    counter->setObjectName("sayac");
    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel("Aktarılan Kayıt Sayısı:", this));
    counterRow->addWidget(counter);
    counterRow->addStretch();

    auto* lower = new QHBoxLayout;
    lower->addWidget(tabs, 1);
    auto* memoColumn = new QVBoxLayout;
    memoColumn->addWidget(lines);
    memoColumn->addLayout(counterRow);
    lower->addLayout(memoColumn, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(deviceButtons);
    layout->addLayout(optionsRow);
    layout->addLayout(lower, 1);

    connect(addButton, &QPushButton::clicked, this, &Tfrmgiris::addDevice);
    connect(editButton, &QPushButton::clicked, this, &Tfrmgiris::editDevice);
    connect(deleteButton, &QPushButton::clicked, this, &Tfrmgiris::deleteDevice);
    connect(connectButton, &QPushButton::clicked, this, &Tfrmgiris::toggleConnection);
    connect(transferButton, &QPushButton::clicked, this, &Tfrmgiris::transferSingle);
    connect(bulkButton, &QPushButton::clicked, this, &Tfrmgiris::transferAll);
    connect(cancelButton, &QPushButton::clicked, this, &Tfrmgiris::cancelBulk);
    connect(readClockButton, &QPushButton::clicked, this, &Tfrmgiris::readClock);
    connect(setClockButton, &QPushButton::clicked, this, &Tfrmgiris::setClock);
    connect(adminButton, &QPushButton::clicked, this, &Tfrmgiris::removeAdmins);
    connect(enrollButton, &QPushButton::clicked, this, &Tfrmgiris::openEnrollment);
    connect(usbButton, &QPushButton::clicked, this, &Tfrmgiris::convertUsb);
    connect(saveButton, &QPushButton::clicked, this, &Tfrmgiris::saveOptions);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_F1)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &Tfrmgiris::openPortDialog);
}

void Tfrmgiris::showStartupNote() {
    if (!startupNote.isEmpty())
        zkui::Inform(this, startupNote, "UYARI");
    startupNote.clear();
}

void Tfrmgiris::refreshList() {
    const QList<zk::TerminalRow> rows = store.isOpen() ? store.rows() : QList<zk::TerminalRow>{};
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = cellsOf(rows[i]);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, rows[i].id);
            grid->setItem(i, c, item);
        }
    }
    if (!rows.isEmpty())
        grid->selectRow(0);
}

bool Tfrmgiris::selectedRow(zk::TerminalRow& row) {
    const int r = grid->currentRow();
    if (r < 0 || !grid->item(r, 0))
        return false;
    return store.find(grid->item(r, 0)->data(Qt::UserRole).toInt(), row);
}

void Tfrmgiris::setConnectionButtons(bool enabled) {
    for (QPushButton* b :
         {transferButton, setClockButton, readClockButton, adminButton, enrollButton})
        b->setEnabled(enabled);
}

void Tfrmgiris::addDevice() {
    editor->startAdd();
    if (editor->exec() == QDialog::Accepted)
        refreshList();
}

void Tfrmgiris::editDevice() {
    zk::TerminalRow row;
    if (!selectedRow(row))
        return;
    editor->startEdit(row);
    if (editor->exec() == QDialog::Accepted)
        refreshList();
}

void Tfrmgiris::deleteDevice() {
    if (grid->rowCount() == 0)
        return;
    if (!zkui::Ask(this, "UYARI", "Seçili kaydı Silmek İstiyor musunuz...?"))
        return;
    zk::TerminalRow row;
    if (selectedRow(row))
        store.remove(row.id);
    refreshList();
}

// The caption is the state of the link: a transfer that ends by disconnecting shows it too.
void Tfrmgiris::showDisconnected() {
    connectButton->setText("BAGLAN");
    connected = false;
    setConnectionButtons(false);
}

void Tfrmgiris::toggleConnection() {
    if (connected) {
        control.disconnect();
        showDisconnected();
        return;
    }
    zk::TerminalRow row;
    if (!selectedRow(row))
        return;
    machine = row.terminalNo.toInt();
    deviceType = row.cihazTipi;
    connectedRow = row;
    setConnectionButtons(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const zk::ConnectResult result = zk::ConnectDevice(control, row);
    QApplication::restoreOverrideCursor();
    if (result == zk::ConnectResult::NoComPort) {
        zkui::Inform(this, "COM bağlantıda com portu girmeniz gerekir...");
        return;
    }
    connected = result == zk::ConnectResult::Connected;
    if (connected) {
        connectButton->setText("BAGLANTI_KES");
        setConnectionButtons(true);
        return;
    }
    zkui::Inform(this, "Hata..Bağlantı Kurulamadı....");
    showDisconnected();
    deviceType.clear();
}

zk::CollectorOptions Tfrmgiris::currentOptions() const {
    return {secondFile->isChecked(), clearAfterRead->isChecked()};
}

zk::OutputFiles Tfrmgiris::outputFiles() const {
    zk::OutputFiles out;
    out.folder = folder;
    out.secondFile = secondFile->isChecked();
    return out;
}

// Lines are gathered and shown in batches: one widget update per batch keeps long runs fast.
zk::TransferObserver Tfrmgiris::transferObserver(QPlainTextEdit* log) {
    zk::TransferObserver o;
    o.line = [this](const QString& line) {
        pendingLines << line;
        ++progressCount;
    };
    o.log = [log](const QString& text) { log->appendPlainText(text); };
    o.message = [this](const QString& text) { zkui::Inform(this, text); };
    o.yield = [this] {
        flushLines();
        QApplication::processEvents();
    };
    o.cancelled = [this] { return !running; };
    return o;
}

void Tfrmgiris::flushLines() {
    if (!pendingLines.isEmpty())
        lines->appendPlainText(pendingLines.join('\n'));
    pendingLines.clear();
    progress->setValue(std::min(progressCount, kProgressScale));
}

void Tfrmgiris::showCount(qsizetype n) {
    counter->setText(QString::number(n));
    if (n > 0)
        progress->setValue(kProgressScale);
}

void Tfrmgiris::transferSingle() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    transferButton->setEnabled(false);
    progress->setValue(0);
    progressCount = 0;
    counter->clear();
    lines->clear();
    const zk::SingleTransferResult r = zk::TransferSingle(
        control, machine, deviceType, currentOptions(), outputFiles(), transferObserver(bulkLog));
    flushLines();
    QApplication::restoreOverrideCursor();
    showDisconnected(); // the transfer ends the connection
    if (!r.fetch.conversionError.isEmpty()) {
        lines->clear();
        zkui::Inform(this, zk::DeviceLabel(connectedRow) + ": " + r.fetch.conversionError);
        return;
    }
    if (!r.writeError.isEmpty())
        zkui::Inform(this,
                     r.writeError + '\n' + zk::WrittenNote(r.writtenFiles, r.fetch.lines.size()));
    if (r.clearFailed)
        zkui::Inform(this, QStringLiteral("Hata!,...  HataKodu: %1").arg(r.clearError));
    if (r.writeError.isEmpty() || r.writtenFiles.contains(zk::kMainFile))
        showCount(r.fetch.lines.size());
    zkui::Inform(this, r.fetch.lines.isEmpty() ? "Terminalden alınacak veri yok.!!!!!"
                                               : "Terminalden veriler alındı.");
}

void Tfrmgiris::transferAll() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bulkButton->setEnabled(false);
    progress->setValue(0);
    progressCount = 0;
    counter->clear();
    lines->clear();
    bulkLog->clear();
    running = true;
    const zk::BulkResult r = zk::TransferAll(control, store.rows(), currentOptions(), outputFiles(),
                                             transferObserver(bulkLog));
    running = false;
    flushLines();
    QApplication::restoreOverrideCursor();
    bulkButton->setEnabled(true);
    showDisconnected(); // each device is disconnected after its turn, the current one too
    if (!r.deviceErrors.isEmpty())
        zkui::Inform(this, r.deviceErrors.join('\n'));
    if (!r.writeError.isEmpty())
        zkui::Inform(this, r.writeError);
    showCount(r.lines.size());
    if (r.lines.isEmpty() && !r.deviceErrors.isEmpty())
        return; // the errors say why nothing was taken
    zkui::Inform(this, r.lines.isEmpty() ? "Terminalden alınacak veri yok.!!!!!"
                                         : "Terminalden veriler alındı.");
}

void Tfrmgiris::cancelBulk() {
    running = false;
}

void Tfrmgiris::readClock() {
    zk::DeviceClock c;
    if (control.readClock(machine, c)) {
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar('0')); };
        zkui::Inform(this, QStringLiteral("Terminal Tarihi=%1/%2/%3   Terminal Saati=%4:%5:%6")
                               .arg(two(c.day), two(c.month),
                                    QStringLiteral("%1").arg(c.year, 4, 10, QChar('0')),
                                    two(c.hour), two(c.minute), two(c.second)));
        return;
    }
    failed("Terminalin tarih ve saati okunamadı.");
}

// A failed call on the connected terminal: the error code in plain words, and when the link
// is gone the window shows it is no longer connected.
void Tfrmgiris::failed(const QString& what) {
    int code = 0;
    control.lastError(code);
    QString text = what + QStringLiteral(" (hata kodu %1)").arg(code);
    if (code == zk::kNotConnected) {
        control.disconnect();
        showDisconnected();
        text += "\nTerminalle bağlantı yok. \"BAGLAN\" ile yeniden bağlanıp tekrar deneyiniz.";
    }
    zkui::Inform(this, text);
}

void Tfrmgiris::setClock() {
    if (control.setClockFromComputer(machine)) {
        zkui::Inform(this, "Terminal Tarih Saati Ayarlandı..");
        return;
    }
    failed("Terminalin tarih ve saati ayarlanamadı.");
}

void Tfrmgiris::removeAdmins() {
    if (!control.removeAdministrators(machine)) {
        failed("Terminalin yöneticileri silinemedi.");
        return;
    }
    zkui::Inform(this, "Tüm Yöneticiler İptal Edildi....");
}

void Tfrmgiris::openEnrollment() {
    TfrmEnroll window(control, machine, connectedRow.terminal, QDir(folder).filePath("enroll.ini"),
                      this);
    hide();
    window.exec();
    show();
}

void Tfrmgiris::convertUsb() {
    const QString file = zkui::ChooseFile(this, folder);
    if (file.isEmpty())
        return;
    progress->setValue(0);
    const zk::UsbResult r = zk::ConvertUsbFile(file, folder, [this](qsizetype done, qsizetype all) {
        progress->setValue(int(done * kProgressScale / std::max<qsizetype>(all, 1)));
        QApplication::processEvents();
    });
    if (!r.error.isEmpty()) {
        zkui::Inform(this, r.error);
        return;
    }
    zkui::Inform(this, "Aktarım işlemi tamamlandı..");
}

void Tfrmgiris::saveOptions() {
    QString error;
    if (!zk::SaveOptions(folder, currentOptions(), &error))
        zkui::Inform(this, error);
}

void Tfrmgiris::openPortDialog() {
    if (!connected)
        return;
    TfrmPortAyarla dialog(control, machine,
                          connectedRow.tip == "ethernet" ? connectedRow.netPort : QString(), this);
    dialog.exec();
}
