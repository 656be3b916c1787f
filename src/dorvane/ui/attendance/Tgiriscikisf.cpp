/*
 * Browses, filters, prints, exports and edits the stored entry/exit pairs. The parameter, filter
 * and order pages feed filter(), and relist passes its result to ListEntryExits to refill the
 * table and the status bar. Every command that changes the records ends in relist. The commands
 * check the GIRCIK right for changes, the RAPOR right for print and export, or admin state for
 * delete all. They then open Tgceklef or Tgcduzeltf, or call EntryExitRecords directly. exec
 * reloads the code lists and the table each time the window is shown.
 */
#include "ui/attendance/Tgiriscikisf.h"

#include "attendance/EntryExitExport.h"
#include "common/Conversion.h"
#include "personnel/CodeLists.h"
#include "ui/Controls.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/attendance/Tgcduzeltf.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/personnel/PersonnelWidgets.h"
#include "ui/rules/RuleInputs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

using namespace attendance;
using personnel::CodeList;

namespace {

// filter() casts the index of each caption to MissingPress, so these captions must follow that
// enum's order.
const char* const kPressChoices[] = {"Tümü", "Girişte Kart Basmayanlar", "Çıkışta Kart Basmayanlar",
                                     "Girişte veya Çıkışta Kart Basmayanlar"};
// filter() likewise casts the index to EntryExitOrder; each caption names the sort keys of its
// order.
const char* const kOrderChoices[] = {"Tarih, Saat, Kart No", "Kart No, Tarih, Saat",
                                     "Ad Soyad, Tarih, Saat", "Bölüm, Tarih, Saat"};
// The "Filitreleme" lists in the order of attendance::CodeChoice.
const std::pair<const char*, CodeList> kCodeLists[6] = {
    {"Grubu", CodeList::Group},  {"Bölümü", CodeList::Department}, {"Servis", CodeList::Service},
    {"Durum", CodeList::Status}, {"Görev", CodeList::Duty},        {"Firma", CodeList::Company}};

// The times stand out: bold, centred, light on black.
class PairsModel : public personnel_ui::RowsModel {
public:
    using RowsModel::RowsModel;
    QVariant data(const QModelIndex& index, int role) const override {
        // Columns 4 and 8 are GSAAT and CSAAT in the column list that the constructor gives, so
        // reordering those columns means changing these numbers.
        const bool time = index.column() == 4 || index.column() == 8;
        if (time && role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (time && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (time && role == Qt::BackgroundRole)
            return QColor(Qt::black);
        if (time && role == Qt::ForegroundRole)
            return QColor(0xf0, 0xf0, 0xa0);
        return RowsModel::data(index, role);
    }
};

QCheckBox* checkBox(QWidget* parent, const char* caption, const char* name, bool on) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

// trimmed().toInt() gives 0 for empty or non-number text, so an empty card box passes 0 as the
// bound.
int cardNumber(const QLineEdit* box) {
    return box->text().trimmed().toInt();
}

TimeBound timeBound(const QLineEdit* time, const QCheckBox* before) {
    // A blank clock mask gives -1 minutes, meaning no bound. Only the before flag is sent, because
    // linkBeforeAfter keeps the after box as its opposite.
    const int minutes = ui::rules::IsBlankMask(time) ? -1 : ClockTextToMinutes(time->text());
    return {minutes, before->isChecked()};
}

// A null date stays empty in the export instead of becoming an invalid QDate.
std::optional<QDate> dateOf(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<QDate>(v.toDate());
}

} // namespace

Tgiriscikisf::Tgiriscikisf(Session& session, QWidget* parent)
    : QDialog(parent), session(session), dm(session.database()) {
    setObjectName("Tgiriscikisf");
    setWindowTitle("Giriş ve Çıkışlar");
    resize(1200, 680);
    // relist and PairKeyFromRow also read fields from the rows that are not shown as columns here,
    // such as SIRA.
    model = new PairsModel({{"PKNO", "Kart No"},
                            {"AD", "Adı"},
                            {"SOYAD", "Soyadı"},
                            {"GTARIH", "Giriş Tarihi"},
                            {"GSAAT", "Giriş Saati"},
                            {"GTUR", "Giriş"},
                            {"TUS1", "Tuş"},
                            {"CTARIH", "Çıkış Tarihi"},
                            {"CSAAT", "Çıkış Saati"},
                            {"CTUR", "Çıkış"},
                            {"TUS2", "Tuş"},
                            {"GRUPAD", "Grubu"},
                            {"BOLUMAD", "Bölümü"}},
                           this);
    grid = new QTableView(this);
    grid->setObjectName("girisCikisListesi");
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    // With ActionsContextMenu, the right-click menu consists of the actions that buildCommands
    // adds to the grid.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui::FitColumnsToContent(grid);

    auto* pages = new QTabWidget(this);
    pages->addTab(buildParametersPage(), "Giriş Çıkış Paremetreleri");
    pages->addTab(buildFilterPage(), "Filitreleme");
    pages->addTab(buildOrderPage(), "Sıralama");
    auto* show = new QPushButton("Göster", this);
    show->setObjectName("gosterButton");
    show->setAutoDefault(false);
    connect(show, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { relist(); }); });
    auto* top = new QHBoxLayout;
    top->addWidget(pages, 1);
    top->addWidget(show, 0, Qt::AlignBottom);

    auto* status = new QStatusBar(this);
    listedLabel = new QLabel(status);
    totalLabel = new QLabel(status);
    status->addWidget(listedLabel, 1);
    status->addWidget(totalLabel, 1);
    status->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    // buildCommands needs the grid and the layout created above, and updateCommands needs the
    // actions that buildCommands creates, so these steps must stay in this order.
    buildCommands();
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addWidget(status);
    ui::MoveFocusOnEnter(this);
    updateCommands();
}

QWidget* Tgiriscikisf::buildParametersPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    startDate = ui::DateBox(page, QDate::currentDate(), "tarihBaslangic");
    endDate = ui::DateBox(page, QDate::currentDate(), "tarihBitis");
    nameBox = new QLineEdit(page);
    nameBox->setObjectName("adi");
    nameBox->setMaxLength(15);
    nameBox->setValidator(ui::NoDoubleQuote(nameBox));
    cardFrom = personnel_ui::MakeCardNumberBox(page);
    cardFrom->setObjectName("kartBaslangic");
    cardTo = personnel_ui::MakeCardNumberBox(page);
    cardTo->setObjectName("kartBitis");
    pressChoice = new QComboBox(page);
    pressChoice->setObjectName("kartBasma");
    for (const char* c : kPressChoices)
        pressChoice->addItem(c);
    entryTime = ui::rules::MakeClockBox(page, "girisSaati");
    entryBefore = checkBox(page, "Önce", "girisOnce", false);
    // The entry side starts at "Sonra" and the exit side at "Önce", with exactly one box of each
    // pair checked.
    entryAfter = checkBox(page, "Sonra", "girisSonra", true);
    exitTime = ui::rules::MakeClockBox(page, "cikisSaati");
    exitBefore = checkBox(page, "Önce", "cikisOnce", true);
    exitAfter = checkBox(page, "Sonra", "cikisSonra", false);
    linkBeforeAfter(entryBefore, entryAfter);
    linkBeforeAfter(exitBefore, exitAfter);

    g->addWidget(new QLabel("Tarih Başlangıç", page), 0, 0);
    g->addWidget(startDate, 0, 1);
    g->addWidget(new QLabel("Tarih Bitiş", page), 1, 0);
    g->addWidget(endDate, 1, 1);
    g->addWidget(new QLabel("Adı", page), 2, 0);
    g->addWidget(nameBox, 2, 1);
    g->addWidget(new QLabel("Kart No Başlangıç", page), 0, 2);
    g->addWidget(personnel_ui::WithCardPicker(dm, cardFrom, page), 0, 3);
    g->addWidget(new QLabel("Kart No Bitiş", page), 1, 2);
    g->addWidget(personnel_ui::WithCardPicker(dm, cardTo, page), 1, 3);
    g->addWidget(new QLabel("Kart Basma", page), 2, 2);
    g->addWidget(pressChoice, 2, 3);
    const std::tuple<const char*, QLineEdit*, QCheckBox*, QCheckBox*> times[] = {
        {"Giriş Saati", entryTime, entryBefore, entryAfter},
        {"Çıkış Saati", exitTime, exitBefore, exitAfter}};
    int row = 0;
    for (const auto& [caption, time, before, after] : times) {
        g->addWidget(new QLabel(caption, page), row, 4);
        g->addWidget(time, row, 5);
        g->addWidget(before, row, 6);
        g->addWidget(after, row++, 7);
    }
    g->setColumnStretch(8, 1);
    return page;
}

void Tgiriscikisf::linkBeforeAfter(QCheckBox* before, QCheckBox* after) {
    // The bindings are captured by copy-initialisation: clang before 16 cannot capture a
    // structured binding by name.
    for (auto [box, other] : {std::pair{before, after}, std::pair{after, before}})
        connect(box, &QCheckBox::clicked, this, [this, box = box, other = other] {
            // Clicking either box sets its partner to the opposite and relists at once, so each
            // pair behaves like two radio buttons that also refresh the table.
            other->setChecked(!box->isChecked());
            ui::Guarded(this, [this] { relist(); });
        });
}

QWidget* Tgiriscikisf::buildFilterPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // The six lists form two columns of three: i % 3 gives the row and (i / 3) * 2 gives the label
    // column. For example, i = 4 (Görev) lands at row 1, columns 2 and 3.
    for (int i = 0; i < 6; ++i) {
        codeLists[size_t(i)] = new QComboBox(page);
        codeLists[size_t(i)]->setObjectName(kCodeLists[i].first);
        ui::MakeNamesReadable(codeLists[size_t(i)]);
        g->addWidget(new QLabel(kCodeLists[i].first, page), i % 3, (i / 3) * 2);
        g->addWidget(codeLists[size_t(i)], i % 3, (i / 3) * 2 + 1);
    }
    g->setColumnStretch(4, 1);
    return page;
}

QWidget* Tgiriscikisf::buildOrderPage() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    orderChoice = new QComboBox(page);
    orderChoice->setObjectName("siralama");
    for (const char* c : kOrderChoices)
        orderChoice->addItem(c);
    g->addWidget(new QLabel("Sıralama", page), 0, 0);
    g->addWidget(orderChoice, 0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    return page;
}

QAction* Tgiriscikisf::command(const QString& caption, const char* name,
                               void (Tgiriscikisf::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // The member-function pointer is called on this window, so every action runs its handler on
    // the browser.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

void Tgiriscikisf::buildCommands() {
    deleteAction = command("Sil", "silAction", &Tgiriscikisf::deleteCurrent);
    deleteAction->setShortcut(Qt::Key_Delete);
    deleteAllAction = command("Tümünü Sil", "tumunuSilAction", &Tgiriscikisf::deleteAll);
    deleteListedAction =
        command("Listedeki Kayıtları Sil", "listedekileriSilAction", &Tgiriscikisf::deleteListed);
    QAction* add = command("Yeni Ekle", "yeniEkleAction", &Tgiriscikisf::addPairs);
    changeAction = command("Değiştir", "degistirAction", &Tgiriscikisf::correctCurrent);
    reportAction = command("Rapor", "raporAction", &Tgiriscikisf::printList);
    QAction* transfer =
        command("Transfer (Microsoft Excel)", "excelAction", &Tgiriscikisf::exportList);

    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu("İşlemler");
    // The six shared actions appear both in the menu and in the grid's right-click menu, while the
    // Excel transfer appears only in the menu.
    const QList<QAction*> shared{deleteAction, deleteAllAction, deleteListedAction,
                                 add,          changeAction,    reportAction};
    menu->addActions(shared);
    menu->addSeparator();
    menu->addAction(transfer);
    grid->addActions(shared);
    addAction(deleteAction); // the Delete key anywhere in the window
    // This requires the window's layout to be the QVBoxLayout that the constructor creates before
    // it calls buildCommands.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

void Tgiriscikisf::updateCommands() {
    // Delete, delete listed and change need at least one listed row; delete all needs admin, and
    // report needs an opener.
    const bool any = model->rowCount() > 0;
    for (QAction* a : {deleteAction, deleteListedAction, changeAction})
        a->setEnabled(any);
    deleteAllAction->setEnabled(session.isAdmin());
    reportAction->setEnabled(bool(openReport));
}

// Without an opener, Rapor stays disabled and printList returns at once.
void Tgiriscikisf::setReportOpener(ReportOpener open) {
    openReport = std::move(open);
    updateCommands();
}

int Tgiriscikisf::exec() {
    // The lists and the table are reloaded on every open, because the same window is shown again
    // each time.
    ui::Guarded(this, [this] {
        refillLists();
        relist();
    });
    return QDialog::exec();
}

void Tgiriscikisf::refillLists() {
    for (int i = 0; i < 6; ++i) {
        QComboBox* list = codeLists[size_t(i)];
        // Clearing the list resets its choice, so every open starts at "Tümü" (index 0), which
        // filter() skips.
        list->clear();
        list->addItem("Tümü");
        list->addItems(personnel::CodeNames(dm, kCodeLists[i].second));
    }
    updateCommands();
}

EntryExitFilter Tgiriscikisf::filter() const {
    EntryExitFilter f;
    f.start = startDate->date();
    f.end = endDate->date();
    f.name = nameBox->text();
    f.cardFrom = cardNumber(cardFrom);
    f.cardTo = cardNumber(cardTo);
    // currentIndex can be -1, for example on an empty list; clamping it to 0 keeps the cast within
    // the enum.
    f.press = MissingPress(std::max(0, pressChoice->currentIndex()));
    f.entry = timeBound(entryTime, entryBefore);
    f.exit = timeBound(exitTime, exitBefore);
    // For index 0 ("Tümü") the code slot of that list is left unset in the filter.
    for (int i = 0; i < 6; ++i)
        if (codeLists[size_t(i)]->currentIndex() > 0)
            f.codes[size_t(i)] = personnel::CodeByName(dm, kCodeLists[i].second,
                                                       codeLists[size_t(i)]->currentText());
    f.order = EntryExitOrder(std::max(0, orderChoice->currentIndex()));
    return f;
}

// The current pair stays current wherever the new order puts it; when it is gone, the row at
// its place becomes current.
void Tgiriscikisf::relist() {
    // The current row's card and SIRA are read before setRows replaces the rows.
    const int row = grid->currentIndex().row();
    const QString card = row < 0 ? QString() : model->value(row, "PKNO").toString();
    const QVariant sira = row < 0 ? QVariant() : model->value(row, "SIRA");
    model->setRows(ListEntryExits(dm, filter()));
    // The fallback keeps the old index, clamped to the new size. Row 5 with 3 new rows gives 2, no
    // current row gives 0, and an empty list gives -1, which selects nothing.
    int next = std::min(std::max(row, 0), model->rowCount() - 1);
    // A row with the same SIRA and card overrides the fallback, and if several match the last one
    // wins. With no previous row, sira is null and the search is skipped.
    for (int r = 0; r < model->rowCount() && !sira.isNull(); ++r)
        if (model->value(r, "SIRA") == sira && model->value(r, "PKNO").toString() == card)
            next = r;
    if (next >= 0)
        grid->selectRow(next);
    listedLabel->setText(" Listelenen Kayıt Sayısı : " + QString::number(model->rowCount()));
    // The total is counted without the filter, so it covers all stored pairs.
    totalLabel->setText(" Toplam Kayıt Sayısı : " + QString::number(CountAllEntryExits(dm)));
    updateCommands();
}

int Tgiriscikisf::listedCount() const {
    return model->rowCount();
}

QString Tgiriscikisf::statusText(int panel) const {
    return panel == 0 ? listedLabel->text() : totalLabel->text();
}

void Tgiriscikisf::deleteCurrent() {
    const int row = grid->currentIndex().row();
    // With no current row or without the GIRCIK right, the delete ends before the question is
    // asked.
    if (row < 0 || !ui::CheckRight(session, this, "GIRCIK"))
        return;
    if (!ui::AskYesNo(this, "Uyarı", "Seçili olan kaydı silmek istediğinizden emin misiniz ? "))
        return;
    ui::Guarded(this, [&] {
        // The key comes from the row chosen before the question, and relist then makes the row at
        // the same place current.
        EntryExitRecords(session).remove(PairKeyFromRow(model->rows(), row));
        relist();
    });
}

void Tgiriscikisf::deleteListed() {
    if (model->rowCount() == 0 || !ui::CheckRight(session, this, "GIRCIK"))
        return;
    if (!ui::AskYesNo(this, "Uyarı",
                      "Listelenen giriş ve çıkışları silmek istediğinizden emin misiniz ?"))
        return;
    ui::Guarded(this, [this] {
        QList<PairKey> pairs;
        for (int row = 0; row < model->rowCount(); ++row)
            pairs << PairKeyFromRow(model->rows(), row);
        // The listed pairs are passed along with the page's start and end dates.
        EntryExitRecords(session).removeListed(pairs, startDate->date(), endDate->date());
        relist();
    });
}

void Tgiriscikisf::deleteAll() {
    // Admin state is checked again here, although updateCommands already disables this action for
    // other users.
    if (!session.isAdmin())
        return;
    if (!ui::AskYesNo(this, "Uyarı",
                      "Tüm giriş ve çıkışları silmek istediğinizden emin misiniz ? "))
        return;
    ui::Guarded(this, [this] {
        EntryExitRecords(session).removeAll();
        relist();
    });
}

void Tgiriscikisf::addPairs() {
    if (!ui::CheckRight(session, this, "GIRCIK"))
        return;
    ui::Guarded(this, [this] {
        Tgceklef dialog(session, this);
        // The browser's current person is preselected in the add dialog, and the table is relisted
        // only after an accepted add.
        const int row = grid->currentIndex().row();
        if (row >= 0)
            dialog.choose(model->value(row, "PKNO").toString(),
                          model->value(row, "AD").toString() + " " +
                              model->value(row, "SOYAD").toString());
        if (dialog.exec() == QDialog::Accepted)
            relist();
    });
}

void Tgiriscikisf::correctCurrent() {
    const int row = grid->currentIndex().row();
    if (row < 0 || !ui::CheckRight(session, this, "GIRCIK"))
        return;
    ui::Guarded(this, [&] {
        // The dialog receives the whole row set and the index, and reads the pair from that row
        // itself.
        Tgcduzeltf dialog(session, model->rows(), row, this);
        if (dialog.exec() == QDialog::Accepted)
            relist(); // keeps the corrected pair current
    });
}

void Tgiriscikisf::printList() {
    // Printing needs both an opener and the RAPOR right; the report shows exactly the listed rows,
    // in the order chosen on the Sıralama page.
    if (!openReport || !ui::CheckRight(session, this, "RAPOR"))
        return;
    ui::Guarded(this, [this] { openReport(this, model->rows(), filter().order); });
}

void Tgiriscikisf::exportList() {
    if (!ui::CheckRight(session, this, "RAPOR"))
        return;
    const QString chosen =
        QFileDialog::getSaveFileName(this, QString(), QString(), "Microsoft Excel Dosyası (*.xls)");
    if (chosen.isEmpty())
        return;
    // The path from the file dialog goes through SpreadsheetFileName, and its result is the file
    // that is written, named in the warning and opened.
    const QString file = SpreadsheetFileName(chosen);
    QList<EntryExitListRow> rows;
    const db::Rows& r = model->rows();
    // Each listed row becomes an EntryExitListRow with the same thirteen fields as the grid's
    // columns, in the same order, with the dates kept as optional dates.
    for (int i = 0; i < r.size(); ++i) {
        auto text = [&](const char* column) { return r.value(i, column).toString(); };
        rows << EntryExitListRow{
            text("PKNO"),   text("AD"),   text("SOYAD"), dateOf(r.value(i, "GTARIH")),
            text("GSAAT"),  text("GTUR"), text("TUS1"),  dateOf(r.value(i, "CTARIH")),
            text("CSAAT"),  text("CTUR"), text("TUS2"),  text("GRUPAD"),
            text("BOLUMAD")};
    }
    if (!ExportEntryExitList(rows, file)) {
        ui::ShowWarning(this, "Uyarı",
                        "\"" + file +
                            "\" isimli dosyayı oluşturulamıyor. Bu dosya başka bir uygulama "
                            "tarafından kullanılıyor olabilir. Lütfen bu dosyayla ilgili "
                            "uygulamarı kapattıktan sonra tekrar deneyiniz.");
        return;
    }
    // On success the user may open the file with the system's default program for it.
    if (ui::AskYesNo(this, "Bilgi",
                     "Bilgilerin Excele aktarılması başarıyla tamamlandı. Dosyayı şimdi açmak "
                     "istyormusunuz ?"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
