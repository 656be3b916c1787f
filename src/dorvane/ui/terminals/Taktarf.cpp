#include "ui/terminals/Taktarf.h"
#include "ui/Controls.h"

#include "core/AppPaths.h"
#include "terminals/ImportSettings.h"
#include "ui/Messages.h"
#include "ui/OutsidePrograms.h"
#include "ui/terminals/Tsaatayarf.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace terminals;

namespace {

const char* const kCounterCaptions[6] = {"Aktarilan Kayit Sayisi", "Tanimsiz Kart Sayisi",
                                         "Geçersiz Tarih ve Saat", "Tekrar Eden Kart",
                                         "Geçersiz Terminal",      "Geçersiz Mazeret Karti"};

std::array<int, 6> counterValues(const ImportCounters& c) {
    return {c.transferred, c.undefinedCard,   c.invalidDateTime,
            c.repeated,    c.invalidTerminal, c.invalidSpecialCard};
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Starts a command line with one more argument, without a shell and without waiting.
bool startCommand(const QString& command, const QStringList& extra = {}) {
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words + extra);
}

} // namespace

Taktarf::Taktarf(Session& session, Settings& settings, QWidget* parent)
    : QDialog(parent), session(session), settings(settings) {
    chooseFile = [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QString(), current,
                                            "*.txt (*.txt);;*.dat (*.dat);;*.hst (*.hst)");
    };
    setObjectName("Taktarf");
    setWindowTitle("Terminalden Gelen Bilgileri Aktar");
    resize(900, 620);
    errors = new QTableWidget(0, 3, this);
    errors->setObjectName("hataliKayitlar");
    errors->setHorizontalHeaderLabels({"Hatali Kayit", "Hatanin Sebebi", "Hatali Bilgi"});
    errors->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    errors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    errors->verticalHeader()->hide();
    ui::FitColumnsToContent(errors);
    progress = new QProgressBar(this);
    progress->setObjectName("ilerleme");
    progress->setValue(0);

    auto* top = new QHBoxLayout;
    top->addWidget(buildHeader(), 1);
    top->addWidget(buildCounters());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(errors, 1);
    layout->addWidget(progress);
    layout->addLayout(buildButtons());

    settingsButton->setEnabled(session.isAdmin());
    clearResults();
    ui::Guarded(this, [this] { reloadTypes(); });
}

QWidget* Taktarf::buildHeader() {
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    typeList = new QComboBox(box);
    typeList->setObjectName("saatTipi");
    connect(typeList, &QComboBox::activated, this,
            [this] { ui::Guarded(this, [this] { chooseType(typeList->currentText()); }); });
    fileBox = new QLineEdit(box);
    fileBox->setObjectName("dosyaAdi");
    fileBox->setReadOnly(true);
    loadedDate = new QLabel(LoadedDate(settings), box);
    loadedDate->setObjectName("sonAktarma");
    toleranceBox = new QLineEdit(box);
    toleranceBox->setObjectName("tolerans");
    toleranceBox->setMaxLength(2);
    toleranceBox->setMaximumWidth(40);
    toleranceBox->setValidator(new QIntValidator(0, 99, toleranceBox));
    toleranceBox->setText(QStringLiteral("%1").arg(SavedTolerance(settings), 2, 10, QChar('0')));
    form->addRow("Saat Tipi", typeList);
    form->addRow("Dosya Adi", fileBox);
    form->addRow("En son Aktarma Tarihi ve Saati", loadedDate);
    auto* tolerance = new QHBoxLayout;
    tolerance->addWidget(toleranceBox);
    tolerance->addWidget(new QLabel("Dakika", box));
    tolerance->addStretch();
    form->addRow("Tolerans", tolerance);
    return box;
}

QWidget* Taktarf::buildCounters() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 6; ++i) {
        counters[size_t(i)] = new QLabel(box);
        counters[size_t(i)]->setObjectName(QStringLiteral("sayac%1").arg(i));
        counters[size_t(i)]->setMinimumWidth(60);
        counters[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counters[size_t(i)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        grid->addWidget(new QLabel(kCounterCaptions[i], box), i, 0);
        grid->addWidget(counters[size_t(i)], i, 1);
    }
    return box;
}

QLayout* Taktarf::buildButtons() {
    importButton = button(this, "aktarButton", "&Aktar");
    stopButton = button(this, "durdurButton", "Durdur");
    stopButton->setEnabled(false);
    auto* collect = button(this, "termOkutButton", "Term. Okut");
    auto* openFile = button(this, "dosyaAcButton", "Dosyayı Aç");
    openFile->setToolTip("Bilgilerin Aktarilacagi Dosyayi Aç");
    auto* openErrors = button(this, "hataDosyasiButton", "Hatalı Kayıtlar");
    openErrors->setToolTip("Hatali Kayitlar Dosyasini Aç");
    settingsButton = button(this, "ayarlarButton", "Ayarlar");
    settingsButton->setToolTip("Saat Aktarim Ayarlari");
    auto* help = button(this, "yardimButton", "Yardım");
    auto* close = button(this, "kapatButton", "Kapa&t");

    connect(importButton, &QPushButton::clicked, this, [this] { runImport(); });
    connect(stopButton, &QPushButton::clicked, this, [this] { stopRequested = true; });
    connect(collect, &QPushButton::clicked, this, [this] { startCollector(); });
    connect(openFile, &QPushButton::clicked, this, [this] { openInEditor(fileName()); });
    connect(openErrors, &QPushButton::clicked, this,
            [this] { openInEditor(ProgramPath(MonthlyErrorFile(QDate::currentDate()))); });
    connect(settingsButton, &QPushButton::clicked, this, [this] { openTypesWindow(); });
    connect(help, &QPushButton::clicked, this, [this] { ui::ShowHelp(this, "SGBA"); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* row = new QHBoxLayout;
    for (QPushButton* b :
         {importButton, stopButton, collect, openFile, openErrors, settingsButton, help})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(close);
    return row;
}

void Taktarf::reloadTypes() {
    TerminalTypes types(session.database());
    typeList->clear();
    typeList->addItems(types.names());
    const auto preferred = types.defaultType();
    const QString name = type ? type->name : (preferred ? preferred->name : QString());
    if (typeList->findText(name) >= 0)
        chooseType(name);
    else if (preferred)
        chooseType(preferred->name);
    else
        typeList->setCurrentIndex(-1);
}

void Taktarf::chooseType(const QString& name) {
    typeList->setCurrentIndex(typeList->findText(name));
    type = TerminalTypes(session.database()).load(name);
    setFileName(type ? type->transactionFile : QString());
}

QString Taktarf::fileName() const {
    return fileBox->text();
}

void Taktarf::setFileName(const QString& file) {
    fileBox->setText(file);
}

QString Taktarf::counterText(int index) const {
    return counters.at(size_t(index))->text();
}

void Taktarf::clearResults() {
    for (QLabel* c : counters)
        c->setText("0");
    errors->setRowCount(0);
    progress->setValue(0);
}

void Taktarf::runImport() {
    if (!QFileInfo::exists(fileName())) {
        askForMissingFile();
        return;
    }
    if (!type) {
        ui::ShowError(this, "Saat Tipi Hatası",
                      "Aktarma işlemini yapabilmeniz için bir saat tipi seçmelisiniz...");
        return;
    }
    clearResults();
    ImportOptions options;
    options.type = *type;
    options.file = fileName();
    options.tolerance = toleranceBox->text().toInt();
    options.keyMode = SavedKeyMode(settings);
    options.preparation = SavedPreparation(settings);
    options.settingsFile = settings.file();
    ImportObserver observer;
    observer.progress = [this](qint64 done, qint64 total) {
        progress->setMaximum(int(std::max<qint64>(total, 1)));
        progress->setValue(int(done));
        QCoreApplication::processEvents();
    };
    observer.stopRequested = [this] { return stopRequested; };
    observer.warning = [this](const QString& message) { ui::ShowWarning(this, "Uyarı", message); };

    stopRequested = false;
    setRunning(true);
    ui::Guarded(this, [&] {
        const ImportResult result = TransactionImport(session.database()).run(options, observer);
        showResult(result);
    });
    setRunning(false);
}

// While a run goes on, its writes use the database connection from a thread of their own: the
// controls that would use the connection meanwhile (the type's settings) wait for the run's end.
void Taktarf::setRunning(bool on) {
    running = on;
    importButton->setEnabled(!on);
    stopButton->setEnabled(on);
    typeList->setEnabled(!on);
    settingsButton->setEnabled(!on && session.isAdmin());
}

void Taktarf::showResult(const ImportResult& r) {
    switch (r.outcome) {
    case ImportOutcome::FileMissing:
        askForMissingFile();
        return;
    case ImportOutcome::FileUnreadable:
        ui::ShowError(this, "Dosya Açma Hatası",
                      fileName() + " İsimli dosyadan bilgi okunurken bir hata ile karşılaştı. "
                                   "Lütfen bu dosya ile ilgili açık uygulamaları kapattıktan sonra "
                                   "bilgi aktarmayı tekrar deneyiniz.");
        return;
    case ImportOutcome::PreparationFailed:
        ui::ShowError(this, "Uyarı", r.message);
        return;
    case ImportOutcome::Busy:
        ui::ShowWarning(this, "Uyarı", "Aktarım sürüyor: bu dosya başka bir aktarımda.");
        return;
    case ImportOutcome::Stopped:
    case ImportOutcome::Completed:
        break;
    }
    const auto values = counterValues(r.counters);
    for (size_t i = 0; i < values.size(); ++i)
        counters[i]->setText(QString::number(values[i]));
    errors->setRowCount(int(r.rejected.size()));
    for (int i = 0; i < r.rejected.size(); ++i) {
        const RejectedLine& line = r.rejected[i];
        const QString cells[3] = {line.line, line.reason, line.value};
        for (int c = 0; c < 3; ++c)
            errors->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    loadedDate->setText(LoadedDate(settings));
    session.log(ActivityKind::EntryExitRecords, ImportActivityMessage(r.counters));
}

void Taktarf::askForMissingFile() {
    ui::ShowError(this, "Dosya Hatası",
                  "\"" + fileName() +
                      "\" İsimli dosya bulunamıyor. Muhtemelen silinmiştir veya başka bir klasör "
                      "altına taşınmıştır. Lütfen dosya adını ve yolunu yeniden belirtiniz.");
    const QString chosen = chooseFile(this, fileName());
    if (!chosen.isEmpty())
        setFileName(chosen);
}

void Taktarf::startCollector() {
    ui::Guarded(this, [this] {
        if (typeList->currentIndex() >= 0)
            chooseType(typeList->currentText());
        if (!type || type->programPath.trimmed().isEmpty())
            return;
        if (!startCommand(type->programPath))
            ui::ShowError(this, "Uyarı", "\"" + type->programPath + "\" programı başlatılamadı.");
    });
}

void Taktarf::openInEditor(const QString& file) {
    const QString editor = EditorCommand(settings);
    if (editor.trimmed().isEmpty()) {
        ui::RunToolCommand(this, settings, "Editor", "Metin düzenleyici");
        return;
    }
    if (!startCommand(editor, {file}))
        ui::ShowError(this, "Uyarı", "\"" + editor + "\" programı başlatılamadı.");
}

void Taktarf::openTypesWindow() {
    ui::Guarded(this, [this] {
        Tsaatayarf window(session.database(), this);
        window.exec();
        reloadTypes();
    });
}

void Taktarf::done(int result) {
    if (running) { // the run is stopped first; the window stays until it has ended
        stopRequested = true;
        return;
    }
    ui::Guarded(this, [this] { SaveTolerance(settings, toleranceBox->text().toInt()); });
    QDialog::done(result);
}
