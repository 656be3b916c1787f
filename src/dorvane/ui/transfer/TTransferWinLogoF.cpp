#include "ui/transfer/TTransferWinLogoF.h"

#include "common/IniFile.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/personnel/TPerSecF.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum Column { Caption, Days, Time, Code };

QTableWidgetItem* fixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString tick(bool on) {
    return on ? "X" : "";
}

} // namespace

TTransferWinLogoF::TTransferWinLogoF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    askFileName = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, "Aktarılacak Dosya", "Bordro",
                                            "Puantaj Dosyası (*.ltx);;Tüm Dosyalar (*.*)");
    };
    setWindowTitle("Bordro Transfer Modülü (Logo Windows)");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(buildFileBox());
    left->addWidget(buildFilterBox());
    left->addWidget(buildTimeBox());
    progress = new QProgressBar(this);
    // The bar keeps its room while hidden: the buttons below it stay where they are.
    QSizePolicy keepRoom = progress->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    progress->setSizePolicy(keepRoom);
    progress->hide();
    left->addWidget(progress);
    ui::AddButtonRow(this, left,
                     {{"&Aktar", [this] { runTransfer(); }},
                      {"Kapa&t", [this] { reject(); }},
                      {"A&yarları Kaydet", [this] { saveSettings(); }}});
    layout->addLayout(left);
    layout->addWidget(buildItemGrid(), 1);
    ui::Guarded(this, [this] { showSettings(); });
    resize(980, 560);
}

QWidget* TTransferWinLogoF::buildFileBox() {
    auto* box = new QGroupBox(" Aktarılacak Dosya ", this);
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel("Aktarılacak Dosya", box));
    fileBox = new QLineEdit(box);
    fileBox->setObjectName("fileBox");
    fileBox->setReadOnly(true);
    row->addWidget(fileBox, 1);
    auto* choose = new QToolButton(box);
    choose->setText("...");
    row->addWidget(choose);
    connect(choose, &QToolButton::clicked, this, [this] { chooseFile(); });
    return box;
}

QWidget* TTransferWinLogoF::cardInput(QLineEdit*& input, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    input = new QLineEdit(box);
    input->setMaxLength(5);
    input->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), input));
    row->addWidget(input);
    auto* pick = new QToolButton(box);
    pick->setText("...");
    row->addWidget(pick);
    QLineEdit* target = input;
    connect(pick, &QToolButton::clicked, this, [this, target] {
        const QString card = TPerSecF::pickCard(dm, this);
        if (!card.isEmpty())
            target->setText(card);
    });
    return box;
}

QWidget* TTransferWinLogoF::buildFilterBox() {
    auto* box = new QGroupBox(" Filitreleme ", this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Kart No Başlangıç", box), 0, 0);
    grid->addWidget(cardInput(cardFrom, box), 0, 1);
    cardFrom->setObjectName("cardFrom");
    grid->addWidget(new QLabel("Kart No Bitiş", box), 1, 0);
    grid->addWidget(cardInput(cardTo, box), 1, 1);
    cardTo->setObjectName("cardTo");
    const QDate today = QDate::currentDate();
    start = ui::DateBox(box, QDate(today.year(), today.month(), 1), "start");
    end = ui::DateBox(box, QDate(today.year(), today.month(), today.daysInMonth()), "end");
    start->setDisplayFormat("d MMMM yyyy dddd");
    end->setDisplayFormat("d MMMM yyyy dddd");
    grid->addWidget(new QLabel("Başlangıç Tarihi", box), 2, 0);
    grid->addWidget(start, 2, 1);
    grid->addWidget(new QLabel("Bitiş Tarihi", box), 3, 0);
    grid->addWidget(end, 3, 1);
    // The six lists in the order group, department, status, service, duty, company.
    codes.create(dm, box, grid, 4, {"Grubu", "Bölümü", "Durumu", "Servisi", "Görevi", "Firma"});
    return box;
}

QWidget* TTransferWinLogoF::buildTimeBox() {
    auto* box = new QGroupBox(" Saat Ayarları ", this);
    auto* grid = new QGridLayout(box);
    classic = new QRadioButton("Klasik Saat Formatı (07:30)", box);
    classic->setObjectName("classicTime");
    decimal = new QRadioButton("Ondalık Saat Formatı (07,50)", box);
    decimal->setObjectName("decimalTime");
    numberFormat = new QLineEdit(box);
    numberFormat->setObjectName("numberFormat");
    grid->addWidget(classic, 0, 0, 1, 2);
    grid->addWidget(decimal, 1, 0, 1, 2);
    grid->addWidget(new QLabel("Ondalık Sayı Formatı", box), 2, 0);
    grid->addWidget(numberFormat, 2, 1);
    connect(decimal, &QRadioButton::toggled, numberFormat, &QWidget::setEnabled);
    decimal->setChecked(true);
    return box;
}

QTableWidget* TTransferWinLogoF::buildItemGrid() {
    grid = new QTableWidget(0, 4, this);
    grid->setObjectName("itemGrid");
    grid->setHorizontalHeaderLabels({"Bordro Alanları", "Gn", "St", "Kod"});
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setSectionResizeMode(Caption, QHeaderView::Stretch);
    grid->setColumnWidth(Days, 30);
    grid->setColumnWidth(Time, 30);
    grid->setColumnWidth(Code, 80);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { toggleTick(row, column); });
    return grid;
}

// Reads the item rows and the settings file: the window opens as it was last saved.
void TTransferWinLogoF::showSettings() {
    itemRows = transfer::TransferItems(dm);
    transfer::TransferScreen saved;
    IniFile ini(transfer::TransferSettingsFile());
    ini.load();
    transfer::ReadTransferSettings(ini, saved, itemRows);
    fileBox->setText(saved.fileName);
    (saved.classicTime ? classic : decimal)->setChecked(true);
    numberFormat->setText(saved.timeFormat);
    grid->setRowCount(int(itemRows.size()));
    for (int r = 0; r < itemRows.size(); ++r) {
        grid->setItem(r, Caption, fixedCell(itemRows[r].caption));
        grid->setItem(r, Days, fixedCell(tick(itemRows[r].days)));
        grid->setItem(r, Time, fixedCell(tick(itemRows[r].time)));
        grid->setItem(r, Code, new QTableWidgetItem(itemRows[r].code));
    }
}

void TTransferWinLogoF::toggleTick(int row, int column) {
    if (column != Days && column != Time)
        return;
    QTableWidgetItem* item = grid->item(row, column);
    item->setText(item->text() == "X" ? "" : "X");
}

QList<transfer::TransferItem> TTransferWinLogoF::items() const {
    QList<transfer::TransferItem> list = itemRows;
    for (int r = 0; r < list.size(); ++r) {
        list[r].days = grid->item(r, Days)->text() == "X";
        list[r].time = grid->item(r, Time)->text() == "X";
        list[r].code = grid->item(r, Code)->text();
    }
    return list;
}

transfer::TransferScreen TTransferWinLogoF::screen() const {
    transfer::TransferScreen s;
    s.fileName = fileBox->text();
    s.classicTime = classic->isChecked();
    s.timeFormat = numberFormat->text();
    return s;
}

transfer::TransferFilter TTransferWinLogoF::filter() const {
    transfer::TransferFilter f;
    f.start = start->date();
    f.end = end->date();
    f.codes = personnel::ResolveCodeNames(dm, codes.names());
    f.cardFrom = cardFrom->text();
    f.cardTo = cardTo->text();
    return f;
}

bool TTransferWinLogoF::chooseFile() {
    QString name = askFileName(this);
    if (name.isEmpty())
        return false;
    if (!name.endsWith(".ltx", Qt::CaseInsensitive))
        name += ".ltx";
    fileBox->setText(QDir::toNativeSeparators(name));
    return true;
}

bool TTransferWinLogoF::runTransfer() {
    // Without a file the transfer asks for one; choosing none stops it quietly.
    if (fileBox->text().trimmed().isEmpty() && !chooseFile())
        return false;
    progress->setValue(0);
    progress->show();
    int persons = 0;
    const bool done = ui::Guarded(this, [this, &persons] {
        persons = transfer::WriteTransferFile(
            dm, filter(), screen(), items(), transfer::TransferSettingsFile(), fileBox->text(),
            [this](int value, int total) {
                progress->setMaximum(qMax(total, 1));
                progress->setValue(value);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    });
    progress->hide();
    if (done)
        reportWritten(persons);
    return done;
}

void TTransferWinLogoF::reportWritten(int persons) {
    if (persons == 0) {
        ui::ShowWarning(this, "Uyarı",
                        QString("Aktarılacak personel bulunamadı: seçilen tarih aralığında ve "
                                "filtrelerde ücret satırı olan personel yok. Dosyaya yalnızca "
                                "başlık satırları yazıldı.\n%1")
                            .arg(fileBox->text()));
        return;
    }
    ui::ShowInformation(this, "Bilgi",
                        QString("Aktarım tamamlandı: %1 personelin bilgileri yazıldı.\n%2")
                            .arg(persons)
                            .arg(fileBox->text()));
}

void TTransferWinLogoF::saveSettings() {
    const QString path = transfer::TransferSettingsFile();
    QDir().mkpath(QFileInfo(path).path());
    QString error;
    if (!transfer::SaveTransferSettings(path, screen(), items(), &error))
        ui::ShowError(this, "Uyarı", path + " dosyasına yazılamadı: " + error);
}
