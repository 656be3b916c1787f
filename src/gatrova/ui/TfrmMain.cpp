#include "gatrova/ui/TfrmMain.h"

#include "gatrova/engine/Clock.h"
#include "gatrova/engine/Computation.h"
#include "gatrova/engine/Periods.h"
#include "gatrova/engine/Persons.h"
#include "gatrova/engine/Reports.h"
#include "gatrova/ui/ReportPreview.h"
#include "gatrova/ui/TfrmAktar.h"
#include "gatrova/ui/TfrmGCIslem.h"
#include "gatrova/ui/TfrmGenelRapor.h"
#include "gatrova/ui/TfrmMola.h"
#include "gatrova/ui/TfrmParametre.h"
#include "gatrova/ui/TfrmTermAktar.h"
#include "gatrova/ui/TfrmTermAyar.h"
#include "gatrova/ui/Widgets.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>

using namespace gatrova;

namespace {

// A caption and the label of its total beside it, on a sunken frame like a grid's cell.
QLabel* totalLabel(QWidget* parent, QHBoxLayout* row, const char* caption, const char* name) {
    row->addWidget(new QLabel(QString::fromUtf8(caption), parent));
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(80);
    row->addWidget(value);
    row->addSpacing(12);
    return value;
}

template <typename Window, typename... Args> void openModal(QWidget* parent, Args&&... args) {
    Window w(std::forward<Args>(args)..., parent);
    w.exec();
}

} // namespace

TfrmMain::TfrmMain(TDmod& dm, const Home& home, Settings& previewSettings, QWidget* parent)
    : QMainWindow(parent), dm(dm), home(home), previewSettings(previewSettings) {
    setWindowTitle("Gatrova Giriş Çıkış Kontrol Programı (Versiyon: 1.0.7)");
    resize(1100, 700);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(buildPersonPanel());
    tabs = new QTabWidget(splitter);
    tabs->addTab(buildPeriodTab(), "Giriş Çıkışlar");
    tabs->addTab(buildResultTab(), "Hesaplama");
    splitter->addWidget(tabs);
    splitter->setStretchFactor(1, 2);
    // Wide enough for a card number, a name and a surname side by side.
    splitter->setSizes({400, 700});
    setCentralWidget(splitter);
    buildMenus();
    ui::Guarded(this, [&] {
        const auto [start, end] = DefaultRange(dm);
        const QSignalBlocker a(from), b(to);
        from->setDate(start);
        to->setDate(end);
    });
    readPersons();
}

QWidget* TfrmMain::buildPersonPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    auto* search = new QGroupBox(" Ara ", panel);
    auto* searchForm = new QFormLayout(search);
    searchField = new QComboBox(search);
    searchField->setObjectName("searchField");
    searchField->addItems({"Kart No", "Ad", "Soyad"});
    searchField->setCurrentIndex(1);
    searchText = new QLineEdit(search);
    searchText->setObjectName("searchText");
    searchForm->addRow("Alan", searchField);
    searchForm->addRow("Aranan", searchText);
    layout->addWidget(search);
    auto* sorting = new QGroupBox(" Sıralama ", panel);
    auto* sortLayout = new QVBoxLayout(sorting);
    order = new QComboBox(sorting);
    order->setObjectName("order");
    order->addItems({"Kart No", "Ad Soyad", "Soyad Ad"});
    sortLayout->addWidget(order);
    layout->addWidget(sorting);
    auto* range = new QGroupBox(" Tarih Aralığı ", panel);
    auto* rangeLayout = new QHBoxLayout(range);
    from = ui::DateBox(range, QDate::currentDate(), "from");
    to = ui::DateBox(range, QDate::currentDate(), "to");
    rangeLayout->addWidget(from);
    rangeLayout->addWidget(to);
    layout->addWidget(range);
    persons = gatrova_ui::Grid(panel, {"Kart No", "Adı", "Soyad"}, "persons");
    layout->addWidget(persons, 1);
    connect(searchText, &QLineEdit::returnPressed, this, [this] { readPersons(); });
    connect(order, &QComboBox::currentIndexChanged, this, [this] { readPersons(); });
    connect(persons, &QTableWidget::currentCellChanged, this, [this] { readPersonData(); });
    connect(from, &QDateEdit::dateChanged, this, [this] { readPersonData(); });
    connect(to, &QDateEdit::dateChanged, this, [this] { readPersonData(); });
    return panel;
}

QWidget* TfrmMain::buildPeriodTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    periods = gatrova_ui::Grid(tab, {"Gir. Tar.", "Gir. St.", "Çık. Tar.", "Çık. St.", "Kul.Süre"},
                               "periods", {4});
    layout->addWidget(periods, 1);
    ui::AddButtonRow(tab, layout,
                     {{"Y&eni", [this] { newPeriod(); }},
                      {"&Değistir", [this] { changePeriod(); }},
                      {"&Sil", [this] { removePeriod(); }},
                      {"&Tümünü Sil", [this] { removePeriods(); }}});
    connect(periods, &QTableWidget::cellDoubleClicked, this, [this] { changePeriod(); });
    return tab;
}

QWidget* TfrmMain::buildResultTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    results =
        gatrova_ui::Grid(tab, {"Tarih", "Kul.Sür.", "Aşan Sür.", "Ücret"}, "results", {1, 2, 3});
    layout->addWidget(results, 1);
    auto* totals = new QHBoxLayout;
    usedTotal = totalLabel(tab, totals, "Toplam Kullanılan Süre:", "usedTotal");
    excessTotal = totalLabel(tab, totals, "Toplam Aşan Süre:", "excessTotal");
    wageTotal = totalLabel(tab, totals, "Toplam Ücret:", "wageTotal");
    totals->addStretch();
    gauge = new QProgressBar(tab);
    gauge->setObjectName("gauge");
    gauge->hide();
    computeButton = new QPushButton("&Hesapla", tab);
    totals->addWidget(gauge);
    totals->addWidget(computeButton);
    layout->addLayout(totals);
    connect(computeButton, &QPushButton::clicked, this, [this] { computeCurrent(); });
    return tab;
}

void TfrmMain::buildMenus() {
    QMenu* settings = menuBar()->addMenu("Ayarlar");
    settings->addAction("Terminal Aktarım Ayarları", this,
                        [this] { openModal<TfrmTermAyar>(this, dm); });
    settings->addAction("Parametreler", this, [this] { openModal<TfrmParametre>(this, dm); });
    settings->addAction("Mola Saatleri", this, [this] { openModal<TfrmMola>(this, dm); });
    QMenu* work = menuBar()->addMenu("İşlemler");
    work->addAction("Terminalden Bilgi Aktar", this, [this] {
        openModal<TfrmTermAktar>(this, dm, home);
        readPersonData();
    });
    work->addAction("PDKS'ye Bilgi Aktar", this,
                    [this] { openModal<TfrmAktar>(this, dm, from->date(), to->date()); });
    work->addAction("Tüm Personeli Hesapla", this, [this] { computeAll(); });
    work->addAction("Seçili Personeli Hesapla", this, [this] { computeCurrent(); });
    QMenu* report = menuBar()->addMenu("Raporlar");
    report->addAction("Kişisel Giriş Çıkış Raporu", this, [this] {
        reports::ReportInput input;
        if (!currentCard().isEmpty() && ui::Guarded(this, [&] {
                input = PersonPeriodsReport(dm, currentCard(), from->date(), to->date());
            }))
            gatrova_ui::ShowReport(this, previewSettings, home, kPeriodsTemplate, std::move(input));
    });
    report->addAction("Kişisel Hesap Sonucu", this, [this] {
        reports::ReportInput input;
        if (!currentCard().isEmpty() && ui::Guarded(this, [&] {
                input = PersonResultsReport(dm, currentCard(), from->date(), to->date());
            }))
            gatrova_ui::ShowReport(this, previewSettings, home, kResultsTemplate, std::move(input));
    });
    report->addAction("Genel Sonuç Raporu", this, [this] {
        openModal<TfrmGenelRapor>(this, dm, home, previewSettings, from->date(), to->date());
    });
}

void TfrmMain::readPersons() {
    ui::Guarded(this, [this] {
        personRows = PersonList(dm, SearchField(searchField->currentIndex()), searchText->text(),
                                PersonOrder(order->currentIndex()));
    });
    gatrova_ui::FillGrid(persons, personRows.size(), [this](int r) {
        return QStringList{personRows.value(r, "PKNO").toString(),
                           personRows.value(r, "AD").toString(),
                           personRows.value(r, "SOYAD").toString()};
    });
    readPersonData();
}

QString TfrmMain::currentCard() const {
    const int r = persons->currentRow();
    return r >= 0 && r < personRows.size() ? personRows.value(r, "PKNO").toString() : QString();
}

void TfrmMain::readPersonData() {
    const QString card = currentCard();
    db::Rows resultRows, totals;
    periodRows = {};
    if (!card.isEmpty())
        ui::Guarded(this, [&] {
            periodRows = PersonPeriods(dm, card, from->date(), to->date());
            resultRows = PersonResults(dm, card, from->date(), to->date());
            totals = PersonResultTotals(dm, card, from->date(), to->date());
        });
    gatrova_ui::FillGrid(periods, periodRows.size(), [this](int r) {
        return QStringList{gatrova_ui::DayText(periodRows.value(r, "GIRTAR")),
                           periodRows.value(r, "GIRSAAT").toString(),
                           gatrova_ui::DayText(periodRows.value(r, "CIKTAR")),
                           periodRows.value(r, "CIKSAAT").toString(),
                           periodRows.value(r, "SRSAAT").toString()};
    });
    gatrova_ui::FillGrid(results, resultRows.size(), [&](int r) {
        return QStringList{gatrova_ui::DayText(resultRows.value(r, "TARIH")),
                           resultRows.value(r, "KULSURSAAT").toString(),
                           resultRows.value(r, "KESSURSAAT").toString(),
                           gatrova_ui::MoneyText(resultRows.value(r, "UCRET"))};
    });
    const bool any = !totals.empty();
    usedTotal->setText(MinutesToClock(any ? totals.value(0, "KULSUR").toInt() : 0));
    excessTotal->setText(MinutesToClock(any ? totals.value(0, "KESSUR").toInt() : 0));
    wageTotal->setText(gatrova_ui::MoneyText(any ? totals.value(0, "TOPLAM") : QVariant(0)));
}

int TfrmMain::currentPeriodId() const {
    const int r = periods->currentRow();
    return r >= 0 && r < periodRows.size() ? periodRows.value(r, "EXTGCID").toInt() : 0;
}

db::Rows TfrmMain::currentPerson() const {
    db::Rows person;
    ui::Guarded(nullptr, [&] {
        person = dm.select("select pkno, ad, soyad, igtarih, ictarih, grup from kimlik where "
                           "pkno = ?",
                           {currentCard()});
    });
    return person;
}

void TfrmMain::newPeriod() {
    if (currentCard().isEmpty())
        return;
    const db::Rows person = currentPerson();
    ManualPeriod p;
    p.card = currentCard();
    p.group = person.empty() ? 0 : person.value(0, "GRUP").toInt();
    p.entryDay = p.exitDay = QDate::currentDate();
    TfrmGCIslem dialog(dm, p, person, this);
    if (dialog.exec() == QDialog::Accepted)
        readPersonData();
}

void TfrmMain::changePeriod() {
    const int id = currentPeriodId();
    if (id == 0)
        return;
    const int r = periods->currentRow();
    const db::Rows person = currentPerson();
    ManualPeriod p;
    p.id = id;
    p.card = currentCard();
    p.group = person.empty() ? 0 : person.value(0, "GRUP").toInt();
    const QDate entry = periodRows.value(r, "GIRTAR").toDate();
    const QDate exit = periodRows.value(r, "CIKTAR").toDate();
    p.entryDay = entry.isValid() ? entry : exit;
    p.exitDay = exit.isValid() ? exit : entry;
    p.entryTime = periodRows.value(r, "GIRSAAT").isNull()
                      ? kNoTime
                      : periodRows.value(r, "GIRSAAT").toString();
    p.exitTime = periodRows.value(r, "CIKSAAT").isNull()
                     ? kNoTime
                     : periodRows.value(r, "CIKSAAT").toString();
    TfrmGCIslem dialog(dm, p, person, this);
    if (dialog.exec() == QDialog::Accepted)
        readPersonData();
}

void TfrmMain::removePeriod() {
    const int id = currentPeriodId();
    if (id == 0 ||
        !ui::AskYesNo(this, "Uyarı",
                      "Seçili giriş çıkış bilgisini silmek istediğinizden emin misiniz?"))
        return;
    ui::Guarded(this, [&] { DeletePeriod(dm, id); });
    readPersonData();
}

void TfrmMain::removePeriods() {
    if (currentPeriodId() == 0 ||
        !ui::AskYesNo(this, "Uyarı",
                      "Seçili tarihler arasındaki giriş çıkış bilgilerini silmek istediğinizden "
                      "emin misiniz?"))
        return;
    ui::Guarded(this, [&] { DeletePersonPeriods(dm, currentCard(), from->date(), to->date()); });
    readPersonData();
}

void TfrmMain::computeCards(const QStringList& cards) {
    computeButton->hide();
    gauge->show();
    ui::WaitCursor wait;
    // One person: a step per day; many: a step per person.
    const auto step = [this](int done, int total) {
        gauge->setMaximum(total);
        gauge->setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ui::Guarded(this, [&] {
        if (cards.size() == 1)
            ComputePerson(dm, cards.first(), from->date(), to->date(), step);
        else
            ComputePersons(dm, cards, from->date(), to->date(), step);
    });
    gauge->hide();
    computeButton->show();
}

void TfrmMain::computeCurrent() {
    if (currentCard().isEmpty())
        return;
    computeCards({currentCard()});
    readPersonData();
}

void TfrmMain::computeAll() {
    QStringList cards;
    for (int r = 0; r < personRows.size(); ++r)
        cards << personRows.value(r, "PKNO").toString();
    computeCards(cards);
    if (persons->rowCount() > 0)
        persons->setCurrentCell(0, 0);
    readPersonData();
}
