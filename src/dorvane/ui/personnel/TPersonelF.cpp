#include "ui/personnel/TPersonelF.h"

#include "attendance/EntryExitRecords.h"
#include "personnel/Leaves.h"
#include "reports/PersonReports.h"
#include "rules/CodeLists.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/payroll/EarningsPageButtons.h"
#include "ui/payroll/PaymentsPage.h"
#include "ui/payroll/PayrollWindows.h"
#include "ui/personnel/TFilitreF.h"
#include "ui/personnel/TIzinDuzeltF.h"
#include "ui/personnel/TIzinEkleF.h"
#include "ui/personnel/TPerEkDuzF.h"
#include "ui/reports/ReportRunner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using personnel_ui::RowsModel;

namespace {

QPushButton* addButton(QBoxLayout* row, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    row->addWidget(b);
    return b;
}

} // namespace

PeriodRange::PeriodRange(std::function<void()> reread, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    list = new QComboBox(this);
    from = ui::DateBox(this);
    to = ui::DateBox(this);
    row->addWidget(list, 1);
    row->addWidget(from);
    row->addWidget(to);
    auto* show = new QPushButton("Seçili Tarihi Göster", this);
    row->addWidget(show);
    connect(list, &QComboBox::activated, this, [this, reread](int i) {
        from->setDate(periods.value(i).start);
        to->setDate(periods.value(i).end);
        reread();
    });
    connect(show, &QPushButton::clicked, this, reread);
}

void PeriodRange::setPeriods(const QList<personnel::Period>& newPeriods) {
    periods = newPeriods;
    list->clear();
    for (const personnel::Period& p : periods)
        list->addItem(p.name);
    const QDate today = QDate::currentDate();
    int current = -1;
    for (int i = 0; i < periods.size() && current < 0; ++i)
        if (periods[i].start <= today && today <= periods[i].end)
            current = i;
    list->setCurrentIndex(current);
    from->setDate(current < 0 ? today : periods[current].start);
    to->setDate(current < 0 ? today : periods[current].end);
}

QDate PeriodRange::start() const {
    return from->date();
}

QDate PeriodRange::end() const {
    return to->date();
}

TPersonelF::TPersonelF(Session& session, QWidget* parent)
    : QDialog(parent), session(session), dm(session.database()) {
    setWindowTitle("Personel Bilgileri");
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(buildList());
    pages = new QTabWidget(splitter);
    pages->addTab(buildRecordPage(), "Personel Bilgileri");
    pages->addTab(buildPairsPage(), "Giriş ve Çıkışları");
    pages->addTab(buildLeavesPage(), "İzinler");
    pages->addTab(buildEarningsPage(), "Ek Kazanç Ve Kesintiler");
    pages->addTab(buildTimesheetPage(), "Bilgi");
    pages->addTab(buildPaymentsPage(), "Ödemeler");
    splitter->addWidget(pages);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto* bar = new QStatusBar(this);
    for (QLabel*& panel : status) {
        panel = new QLabel(bar);
        bar->addWidget(panel, 1);
    }
    layout->addWidget(bar);
    buildMenus();
    filterWindow = new TFilitreF(dm, this);
    resize(1100, 700);
}

int TPersonelF::exec() {
    if (!ui::Guarded(this, [this] { relist(currentCard()); }))
        return QDialog::Rejected;
    return QDialog::exec();
}

QWidget* TPersonelF::buildList() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("Arama Alanı", box));
    searchBox = new QLineEdit(box);
    searchBox->setMaxLength(15);
    search->addWidget(searchBox, 1);
    searchField = new QComboBox(box);
    searchField->addItems({"Ad", "Soyad", "Kart No"});
    search->addWidget(searchField);
    layout->addLayout(search);
    connect(searchBox, &QLineEdit::returnPressed, this,
            [this] { ui::Guarded(this, [this] { relist(); }); });

    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel("Sıralama Şekli", box));
    order = new QButtonGroup(this);
    const char* captions[] = {"Kart No", "Ad", "Soyad", "İşe Giriş Tarihi"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(captions[i], box);
        order->addButton(b, i);
        orderRow->addWidget(b);
    }
    order->button(0)->setChecked(true);
    connect(order, &QButtonGroup::idClicked, this,
            [this] { ui::Guarded(this, [this] { relist(currentCard()); }); });
    layout->addLayout(orderRow);

    listModel = new RowsModel(
        {{"PKNO", "Kart No"}, {"AD", "Adı"}, {"SOYAD", "Soyadı"}, {"IGTARIH", "İş. Gir. Tar."}},
        this);
    listModel->setRedRows(
        [](const db::Rows& rows, int r) { return !rows.value(r, 5).isNull(); }); // ICTARIH
    list = makeGrid(listModel, box);
    layout->addWidget(list, 1);
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ui::Guarded(this, [this] { personChanged(); }); });
    connect(list, &QTableView::doubleClicked, this, [this] { filter(); });

    auto* moves = new QHBoxLayout;
    auto* first = addButton(moves, "İlk Kayda Git", box);
    auto* last = addButton(moves, "Son Kayda Git", box);
    connect(first, &QPushButton::clicked, this, [this] { list->selectRow(0); });
    connect(last, &QPushButton::clicked, this,
            [this] { list->selectRow(listModel->rowCount() - 1); });
    layout->addLayout(moves);
    return box;
}

QTableView* TPersonelF::makeGrid(RowsModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    ui::FitColumnsToContent(grid);
    return grid;
}

QWidget* TPersonelF::buildRecordPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    recordForm = new QFormLayout;
    const std::pair<const char*, const char*> shown[] = {{"PKNO", "Kart Numarası"},
                                                         {"AD", "Adı"},
                                                         {"SOYAD", "Soyadı"},
                                                         {"SICILNO", "Sicil No"},
                                                         {"GRUP", "Grubu"},
                                                         {"BOLUM", "Bölümü"},
                                                         {"SERVIS", "Servisi"},
                                                         {"SIRKET", "Şirketi"},
                                                         {"DURUM", "Durumu"},
                                                         {"GOREV", "Görevi"},
                                                         {"IGTARIH", "İşe Giriş Tarihi"},
                                                         {"ICTARIH", "İşten Ayrılma Tarihi"},
                                                         {"MAAS", "Maaşı"},
                                                         {"NSUCRET", "Normal Saat Ücreti"},
                                                         {"MSUCRET", "Mesai Saat Ücreti"},
                                                         {"SSKNO", "SSK No"},
                                                         {"DTARIH", "Doğum Tarihi"},
                                                         {"GSM", "Cep Telefonu"},
                                                         {"ADRES", "Adres"}};
    for (const auto& [column, caption] : shown) {
        auto* value = new QLabel(page);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        recordLabels[column] = value;
        recordForm->addRow(caption, value);
    }
    layout->addLayout(recordForm, 1);

    auto* side = new QVBoxLayout;
    photo = new QLabel(page);
    photo->setFixedSize(120, 150);
    photo->setFrameShape(QFrame::Box);
    side->addWidget(photo);
    side->addStretch();
    auto* add = new QPushButton("&Yeni Ekle", page);
    changeButton = new QPushButton("&Değiştir", page);
    deleteButton = new QPushButton("&Sil", page);
    for (QPushButton* b : {add, changeButton, deleteButton})
        side->addWidget(b);
    layout->addLayout(side);
    connect(add, &QPushButton::clicked, this, [this] { newPerson(); });
    connect(changeButton, &QPushButton::clicked, this, [this] { changePerson(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deletePerson(); });
    return page;
}

QWidget* TPersonelF::buildPairsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    pairsRange = new PeriodRange([this] { ui::Guarded(this, [this] { readPairs(); }); }, page);
    layout->addWidget(pairsRange);
    pairsModel = new RowsModel({{"GTARIH", "Giriş Tarihi"},
                                {"GSAAT", "Giriş Saati"},
                                {"CTARIH", "Çıkış Tarihi"},
                                {"CSAAT", "Çıkış Saati"},
                                {"MKOD", "Terminal"}},
                               this);
    pairsGrid = makeGrid(pairsModel, page);
    layout->addWidget(pairsGrid, 1);
    auto* buttons = new QHBoxLayout;
    // Adding and correcting pairs belong to the entry/exit dialogs (setPairDialogs).
    pairAddButton = addButton(buttons, "&Yeni Ekle", page);
    pairChangeButton = addButton(buttons, "&Değiştir", page);
    pairAddButton->setEnabled(false);
    pairChangeButton->setEnabled(false);
    QPushButton* remove = addButton(buttons, "&Sil", page);
    QPushButton* removeAll = addButton(buttons, "Tü&münü Sil", page);
    connect(pairAddButton, &QPushButton::clicked, this, [this] { addPair(); });
    connect(pairChangeButton, &QPushButton::clicked, this, [this] { changePair(); });
    connect(remove, &QPushButton::clicked, this, [this] { deletePair(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { deletePairsInRange(); });
    pairRowButtons = {remove, removeAll};
    layout->addLayout(buttons);
    return page;
}

QWidget* TPersonelF::buildLeavesPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    leavesRange = new PeriodRange([this] { ui::Guarded(this, [this] { readLeaves(); }); }, page);
    layout->addWidget(leavesRange);
    leavesModel = new RowsModel({{"TARIH", "Tarih"},
                                 {"BASSAAT", "Baş. Saat"},
                                 {"BITSAAT", "Bit. Saat"},
                                 {"SURESAAT", "Süre"},
                                 {"TIP", "Tip"},
                                 {"MAZERET", "Mazeret"}},
                                this);
    leavesGrid = makeGrid(leavesModel, page);
    layout->addWidget(leavesGrid, 1);
    connect(leavesGrid, &QTableView::doubleClicked, this, [this] { changeLeave(); });
    auto* buttons = new QHBoxLayout;
    connect(addButton(buttons, "&Yeni Ekle", page), &QPushButton::clicked, this,
            [this] { newLeave(); });
    QPushButton* change = addButton(buttons, "&Değiştir", page);
    QPushButton* remove = addButton(buttons, "&Sil", page);
    QPushButton* removeAll = addButton(buttons, "Tü&münü Sil", page);
    connect(change, &QPushButton::clicked, this, [this] { changeLeave(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteLeave(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { deleteLeavesInRange(); });
    leaveRowButtons = {change, remove, removeAll};
    layout->addLayout(buttons);
    return page;
}

QWidget* TPersonelF::buildEarningsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    earningsRange =
        new PeriodRange([this] { ui::Guarded(this, [this] { readEarnings(); }); }, page);
    layout->addWidget(earningsRange);
    earningsModel = new RowsModel(
        {{"TARIH", "İşlem Tar."}, {"VTARIH", "Ver. Tar."}, {"TUR", "Türü"}, {"MIKTAR", "Miktar"}},
        this);
    QTableView* grid = makeGrid(earningsModel, page);
    layout->addWidget(grid, 1);
    earningsButtons = new EarningsPageButtons(
        session, grid, earningsModel, earningsRange,
        [this] {
            return EarningsPageButtons::Person{currentCard(), record.value("AD").toString(),
                                               record.value("SOYAD").toString()};
        },
        [this] { readEarnings(); }, page);
    layout->addWidget(earningsButtons);
    return page;
}

QWidget* TPersonelF::buildTimesheetPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    timesheetRange =
        new PeriodRange([this] { ui::Guarded(this, [this] { readTimesheet(); }); }, page);
    layout->addWidget(timesheetRange);
    dayFilter = new QComboBox(page);
    dayFilter->addItems({"Tümü", "İşe Gelmediği Günler", "Geç Kaldığı Günler",
                         "Erken Çıktığı Günler", "İşe Geldiği Günler"});
    layout->addWidget(dayFilter);
    connect(dayFilter, &QComboBox::activated, this,
            [this] { ui::Guarded(this, [this] { readTimesheet(); }); });
    timesheetModel = new RowsModel({}, this);
    timesheetGrid = makeGrid(timesheetModel, page);
    layout->addWidget(timesheetGrid, 1);
    return page;
}

QWidget* TPersonelF::buildPaymentsPage() {
    paymentsPage = new PaymentsPage(
        dm,
        [this] {
            return TOdemeF::Person{currentCard(), record.value("AD").toString(),
                                   record.value("SOYAD").toString()};
        },
        this, [this] { return guardedRight(kPayRight); });
    return paymentsPage;
}

void TPersonelF::buildMenus() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* reportMenu = bar->addMenu("Raporlar");
    using reports::PersonReport;
    QAction* payroll = reportMenu->addAction("Ayrıntılı Kişisel Bordro");
    payroll->setShortcut(Qt::Key_F2);
    connect(payroll, &QAction::triggered, this,
            [this] { showPersonReport(PersonReport::Payroll); });
    connect(reportMenu->addAction("Ayrıntılı Kişisel Bordro Yazdır (Toplu)"), &QAction::triggered,
            this, [this] { printPayrolls(); });
    const std::pair<const char*, PersonReport> personReports[] = {
        {"Personel Bilgi Formu", PersonReport::Form},
        {"Personel Bilgi Formu (Boş)", PersonReport::BlankForm},
        {"Kişisel Giriş Çıkış Raporu", PersonReport::EntryExit},
        {"Kişisel İzin Kartı", PersonReport::LeaveCard},
        {"Kişisel Ek Kazanç ve Kesinti Kartı", PersonReport::EarningsCard}};
    // Copy-initialised: clang before 16 cannot capture a structured binding by name.
    for (const auto& [item, report] : personReports)
        connect(reportMenu->addAction(item), &QAction::triggered, this,
                [this, report = report] { showPersonReport(report); });
    QMenu* actions = bar->addMenu("İşlemler");
    QAction* filterAction = actions->addAction("Personel Listesi Filitreleme");
    filterAction->setShortcut(Qt::Key_F3);
    connect(filterAction, &QAction::triggered, this, [this] { filter(); });
    personalPlanAction = actions->addAction("Süreli Personel Kaydırma");
    personalPlanAction->setShortcut(Qt::Key_F4);
    personalPlanAction->setEnabled(false);
    connect(personalPlanAction, &QAction::triggered, this, [this] {
        if (openPersonalPlan && listedCount() > 0 && guardedRight("YPLAN"))
            ui::Guarded(this, [this] { openPersonalPlan(currentCard()); });
    });
}

void TPersonelF::showPersonReport(reports::PersonReport report) {
    const bool needsPerson = report != reports::PersonReport::BlankForm;
    if ((needsPerson && listedCount() == 0) || !guardedRight("RAPOR"))
        return;
    const PeriodRange* range = report == reports::PersonReport::EntryExit   ? pairsRange
                               : report == reports::PersonReport::LeaveCard ? leavesRange
                               : report == reports::PersonReport::Payroll   ? timesheetRange
                                                                            : earningsRange;
    Settings settings;
    ui::Guarded(this, [&] {
        reports_ui::RunTemplateReport(
            this, settings, reports::PersonReportTemplate(report),
            reports::PersonReportInput(dm, report, currentCard(), range->start(), range->end()),
            reports_ui::Output::Preview);
    });
}

// Every listed person gets the range of the "Bilgi" page as it stands when the run starts;
// the selection stays where it is. A print that fails has shown its message, so the run
// stops there instead of repeating it for every person.
void TPersonelF::printPayrolls() {
    if (listedCount() == 0 || !guardedRight("RAPOR"))
        return;
    const QDate start = timesheetRange->start();
    const QDate end = timesheetRange->end();
    QStringList cards;
    for (int r = 0; r < listModel->rowCount(); ++r)
        cards << listModel->value(r, "PKNO").toString();
    QProgressDialog progress("Bordrolar yazıcıya gönderiliyor...", "Durdur", 0, int(cards.size()),
                             this);
    progress.setWindowTitle("Ayrıntılı Kişisel Bordro Yazdır (Toplu)");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    Settings settings;
    int sent = 0;
    ui::Guarded(this, [&] {
        for (const QString& card : cards) {
            if (progress.wasCanceled())
                break;
            progress.setLabelText(
                QString("Yazıcıya gönderilen bordro : %1 / %2").arg(sent + 1).arg(cards.size()));
            if (!reports_ui::RunTemplateReport(
                    this, settings, reports::PersonReportTemplate(reports::PersonReport::Payroll),
                    reports::PersonReportInput(dm, reports::PersonReport::Payroll, card, start,
                                               end),
                    reports_ui::Output::Print))
                break;
            progress.setValue(++sent);
        }
    });
    progress.close();
    ui::ShowInformation(this, "Bilgi",
                        "Toplam : " + QString::number(sent) +
                            " adet bordronun yazıcıya gönderilme işlemi tamamlandı...");
}

void TPersonelF::setPersonalPlanOpener(std::function<void(const QString&)> open) {
    openPersonalPlan = std::move(open);
    personalPlanAction->setEnabled(bool(openPersonalPlan));
}

void TPersonelF::relist(const QString& card) {
    personnel::PersonListRequest request;
    request.filter = personnel::FilterCondition(filterWindow->filter());
    request.search = searchBox->text();
    request.searchField = personnel::SearchField(searchField->currentIndex());
    request.order = personnel::ListOrder(order->checkedId());
    listModel->setRows(personnel::ListPersons(dm, request));
    refreshCounts();

    int row = 0;
    for (int r = 0; r < listModel->rowCount() && !card.isEmpty(); ++r)
        if (listModel->value(r, "PKNO").toString() == card)
            row = r;
    list->selectRow(row);
    if (listModel->rowCount() == 0)
        personChanged();
}

void TPersonelF::refreshCounts() {
    const personnel::PersonCounts counts = personnel::CountPersons(dm);
    status[0]->setText("  Aktif Çalışan Personel : " + QString::number(counts.active));
    status[1]->setText("  İşten Ayrılan Personel : " + QString::number(counts.left));
    status[2]->setText("  Toplam Personel : " + QString::number(counts.total()));
    status[3]->setText("  Listelenen Personel : " + QString::number(listModel->rowCount()));
}

QString TPersonelF::statusText(int panel) const {
    return status.at(panel)->text();
}

int TPersonelF::listedCount() const {
    return listModel->rowCount();
}

QString TPersonelF::currentCard() const {
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? listModel->value(current.row(), "PKNO").toString() : QString();
}

QString TPersonelF::nextCard(const QString& card) const {
    for (int r = 0; r + 1 < listModel->rowCount(); ++r)
        if (listModel->value(r, "PKNO").toString() == card)
            return listModel->value(r + 1, "PKNO").toString();
    return {};
}

QString TPersonelF::personName() const {
    return record.value("AD").toString() + " " + record.value("SOYAD").toString();
}

void TPersonelF::personChanged() {
    const QString card = currentCard();
    personnel::PersonStore store(session);
    record = card.isEmpty() ? personnel::PersonValues() : store.read(card);
    changeButton->setEnabled(!card.isEmpty());
    deleteButton->setEnabled(!card.isEmpty());
    showRecord();
    const QList<personnel::Period> periods = personnel::PeriodsOfGroup(dm, record.value("GRUP"));
    for (PeriodRange* range : {pairsRange, leavesRange, earningsRange, timesheetRange})
        range->setPeriods(periods);
    readPairs();
    readLeaves();
    readEarnings();
    readTimesheet();
    readPayments();
}

void TPersonelF::showRecord() {
    const std::pair<const char*, personnel::CodeList> codes[] = {
        {"GRUP", personnel::CodeList::Group},     {"BOLUM", personnel::CodeList::Department},
        {"SERVIS", personnel::CodeList::Service}, {"SIRKET", personnel::CodeList::Company},
        {"DURUM", personnel::CodeList::Status},   {"GOREV", personnel::CodeList::Duty}};
    for (auto it = recordLabels.begin(); it != recordLabels.end(); ++it)
        it.value()->setText(personnel_ui::DisplayText(record.value(it.key())));
    for (const auto& [column, list] : codes)
        recordLabels[column]->setText(personnel::NameByCode(dm, list, record.value(column)));
    QPixmap picture;
    picture.loadFromData(record.value("RESIM").toByteArray());
    photo->setPixmap(picture.isNull() ? QPixmap()
                                      : picture.scaled(photo->size(), Qt::KeepAspectRatio));
}

// The pair that was current stays current when it is listed again, else the first one.
void TPersonelF::readPairs() {
    const QModelIndex current = pairsGrid->currentIndex();
    const QVariant sira = current.isValid() ? pairsModel->value(current.row(), "SIRA") : QVariant();
    const QString card = currentCard();
    pairsModel->setRows(card.isEmpty() ? db::Rows()
                                       : personnel::EntryExitPairs(dm, card, pairsRange->start(),
                                                                   pairsRange->end()));
    int row = 0;
    for (int r = 0; r < pairsModel->rowCount() && !sira.isNull(); ++r)
        if (pairsModel->value(r, "SIRA") == sira)
            row = r;
    if (pairsModel->rowCount() > 0)
        pairsGrid->selectRow(row);
    updatePairButtons();
}

void TPersonelF::updatePairButtons() {
    const bool any = pairsModel->rowCount() > 0;
    for (QPushButton* b : pairRowButtons)
        b->setEnabled(any);
    pairAddButton->setEnabled(bool(openPairAdd));
    pairChangeButton->setEnabled(any && bool(openPairChange));
}

void TPersonelF::readLeaves() {
    const QString card = currentCard();
    leavesModel->setRows(
        card.isEmpty() ? db::Rows()
                       : personnel::LeavesOf(dm, card, leavesRange->start(), leavesRange->end()));
    if (leavesModel->rowCount() > 0)
        leavesGrid->selectRow(0);
    for (QPushButton* b : leaveRowButtons)
        b->setEnabled(leavesModel->rowCount() > 0);
}

void TPersonelF::readEarnings() {
    const QString card = currentCard();
    earningsModel->setRows(
        card.isEmpty()
            ? db::Rows()
            : personnel::ExtraEarnings(dm, card, earningsRange->start(), earningsRange->end()));
    earningsButtons->setRowsListed(earningsModel->rowCount() > 0);
}

void TPersonelF::readTimesheet() {
    QList<RowsModel::Column> columns = {{"TARIH", "Tarih"}};
    for (const rules::PayrollField& field : rules::PayrollFields(dm).list())
        columns.append({"SAAT" + QString::number(field.code), field.shortName});
    columns += {{"DEVAMSIZLIKS", "Dvms."}, {"GECS", "Geç K."},     {"EKSIKS", "Eksik"},
                {"ERKENS", "Erken"},       {"DEVCEZAS", "D.Cez."}, {"GECCEZAS", "Gec. C."},
                {"EKCEZAS", "Eks.C."},     {"ERCEZAS", "Er.Cez."}, {"SSKD", "SSK"}};
    auto* model = new RowsModel(columns, this);
    const QString card = currentCard();
    if (!card.isEmpty())
        model->setRows(personnel::TimesheetRows(dm, card, timesheetRange->start(),
                                                timesheetRange->end(),
                                                personnel::DayFilter(dayFilter->currentIndex())));
    timesheetGrid->setModel(model);
    ui::FitColumnsToContent(timesheetGrid);
    timesheetModel->deleteLater();
    timesheetModel = model;
}

// The period names are read again too: periods may have been added since the last showing.
void TPersonelF::readPayments() {
    paymentsPage->reload();
}

bool TPersonelF::guardedRight(const QString& right) {
    return ui::CheckRight(session, this, right);
}

void TPersonelF::newPerson() {
    if (!guardedRight("PERBILGI"))
        return;
    ui::Guarded(this, [this] {
        TPerEkDuzF form(
            session, [this](const QString& c) { return nextCard(c); }, this);
        form.startNew();
        form.exec();
        relist(form.cardNumber());
    });
}

void TPersonelF::changePerson() {
    if (listedCount() == 0 || !guardedRight("PERBILGI"))
        return;
    ui::Guarded(this, [this] {
        TPerEkDuzF form(
            session, [this](const QString& c) { return nextCard(c); }, this);
        form.startEdit(currentCard());
        form.exec();
        relist(form.cardNumber());
    });
}

void TPersonelF::deletePerson() {
    if (listedCount() == 0 || !guardedRight("PERBILGI"))
        return;
    if (!ui::AskYesNo(this, "Uyarı",
                      "Seçili olan personelin kimlik bilgileri ile birlikte tüm bilgileri "
                      "silinecek.\nBu işlemin geri dönüşümü yoktur. Yinede devam etmek "
                      "istiyormusunuz ?"))
        return;
    ui::Guarded(this, [this] {
        personnel::PersonStore(session).remove(currentCard());
        relist();
    });
}

void TPersonelF::deletePair() {
    const QModelIndex current = pairsGrid->currentIndex();
    if (!current.isValid() || !guardedRight("GIRCIK"))
        return;
    if (!ui::AskYesNo(this, "Uyarı",
                      personName() + " İsimli personelin seçili güne ait giriş-çıkışını silmek "
                                     "istediğinizden emin misiniz ?"))
        return;
    ui::Guarded(this, [&] {
        attendance::EntryExitRecords(session).remove(
            attendance::PairKeyFromRow(pairsModel->rows(), current.row()));
        readPairs();
    });
}

void TPersonelF::setPairDialogs(std::function<void(const QString&, const QString&)> add,
                                std::function<void(const db::Rows&, int)> change) {
    openPairAdd = std::move(add);
    openPairChange = std::move(change);
    updatePairButtons();
}

void TPersonelF::addPair() {
    if (listedCount() == 0 || !openPairAdd || !guardedRight("GIRCIK"))
        return;
    ui::Guarded(this, [this] {
        openPairAdd(currentCard(), personName());
        readPairs();
    });
}

void TPersonelF::changePair() {
    const QModelIndex current = pairsGrid->currentIndex();
    if (!current.isValid() || !openPairChange || !guardedRight("GIRCIK"))
        return;
    ui::Guarded(this, [&] {
        openPairChange(pairsModel->rows(), current.row());
        readPairs();
    });
}

void TPersonelF::deletePairsInRange() {
    if (pairsModel->rowCount() == 0 || !guardedRight("GIRCIK"))
        return;
    if (!ui::AskYesNo(this, "Uyarı",
                      personName() + " İsimli personelin listedeki tüm giriş-çıkışlarını "
                                     "silmek istediğinizden emin misiniz ?"))
        return;
    ui::Guarded(this, [this] {
        attendance::EntryExitRecords(session).removePersonsPairs(currentCard(), pairsRange->start(),
                                                                 pairsRange->end());
        readPairs();
    });
}

void TPersonelF::newLeave() {
    if (listedCount() == 0 || !guardedRight("IZIN"))
        return;
    ui::Guarded(this, [this] {
        TIzinEkleF window(dm, this);
        window.chooseOnly(currentCard(), personName());
        window.exec();
        readLeaves();
    });
}

void TPersonelF::changeLeave() {
    const QModelIndex current = leavesGrid->currentIndex();
    if (!current.isValid() || !guardedRight("IZIN"))
        return;
    ui::Guarded(this, [&] {
        TIzinDuzeltF window(dm, currentCard(), record.value("AD").toString(),
                            record.value("SOYAD").toString(), leavesModel->rows(), current.row(),
                            this);
        window.exec();
        readLeaves();
    });
}

void TPersonelF::deleteLeave() {
    const QModelIndex current = leavesGrid->currentIndex();
    if (!current.isValid() || !guardedRight("IZIN"))
        return;
    if (!ui::AskYesNo(this, "Uyarı", "Seçili olan izni silmek istediğinizden emin misiniz ?"))
        return;
    ui::Guarded(this, [&] {
        personnel::DeleteLeave(dm, currentCard(),
                               leavesModel->value(current.row(), "SIRA").toInt());
        readLeaves();
    });
}

void TPersonelF::deleteLeavesInRange() {
    if (leavesModel->rowCount() == 0 || !guardedRight("IZIN"))
        return;
    if (!ui::AskYesNo(this, "Uyarı", "Görünen tüm izinleri silmek istediğinizden emin misiniz ?"))
        return;
    ui::Guarded(this, [this] {
        personnel::DeleteLeaves(dm, currentCard(), leavesRange->start(), leavesRange->end());
        readLeaves();
    });
}

void TPersonelF::filter() {
    if (filterWindow->edit())
        ui::Guarded(this, [this] { relist(); });
}
