/*
 * Adds the same entry and/or exit to many people at once. The upper box holds a date, a clock time
 * and a ± tolerance in minutes for each side. Below it, six code lists filter the person table,
 * and its rows are moved into the chosen card/name columns kept by a PersonSelection. addClick
 * builds a BulkAddRequest from the boxes and the chosen cards and has EntryExitRecords check it.
 * It shows any problem through ShowEntryExitProblem, which the correction dialog also uses, and
 * otherwise runs the bulk add behind a progress bar.
 */
#include "ui/attendance/Tgceklef.h"

#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace attendance;
using personnel::CodeList;

namespace {

// The position in attendance::CodeChoice of each of the six lists.
int choiceIndex(CodeList list) {
    // These positions must match attendance::CodeChoice, because relist stores each list's code at
    // this index; a value outside the switch falls back to 0.
    switch (list) {
    case CodeList::Group:
        return 0;
    case CodeList::Department:
        return 1;
    case CodeList::Service:
        return 2;
    case CodeList::Status:
        return 3;
    case CodeList::Duty:
        return 4;
    case CodeList::Company:
        return 5;
    }
    return 0;
}

QPushButton* moveButton(QWidget* parent, const char* caption, QVBoxLayout* column) {
    auto* b = new QPushButton(caption, parent);
    // With autoDefault off, the arrow buttons never become the dialog's default button, so
    // pressing Enter does not move people.
    b->setAutoDefault(false);
    column->addWidget(b);
    return b;
}

} // namespace

// Each problem except None shows one error. Date problems move focus to dates and time problems to
// times, while NoPerson moves no focus.
void ShowEntryExitProblem(QWidget* parent, EntryExitProblem problem, QWidget* dates,
                          QWidget* times) {
    switch (problem) {
    case EntryExitProblem::ExitTooLate:
        ui::ShowError(parent, "Tarih Giriş Hatası",
                      "Giriş tarihi çıkış tarihinden en fazla 1 (bir) gün fazla olabilir. Lütfen "
                      "giriş ve çıkış tarihlerini kontrol ediniz..!");
        dates->setFocus();
        break;
    case EntryExitProblem::ExitBeforeEntry:
        ui::ShowError(parent, "Tarih Giriş Hatası",
                      "Giriş tarihi çıkış tarihinden küçük olamaz. Lütfen giriş ve çıkış "
                      "tarihlerini kontrol ediniz..!");
        dates->setFocus();
        break;
    case EntryExitProblem::NoTime:
        ui::ShowError(parent, "Saat Hatası",
                      "Giriş çıkış saatleri alanlarının her ikisini birden boş bırakamazsınız.\r "
                      "Lütfen giriş veya çıkış saati alanlarından birisini giriniz..!");
        times->setFocus();
        break;
    case EntryExitProblem::InvalidTime:
        ui::ShowError(parent, "Saat Hatası",
                      "Girilen saat geçerli değil. Lütfen saati 00:00 ile 23:59 arasında "
                      "giriniz..!");
        times->setFocus();
        break;
    case EntryExitProblem::NoPerson:
        ui::ShowError(parent, "Eksik Bilgi",
                      "Ekleme işleminin başlatılabilmesi için en az bir tane personel "
                      "seçilmelidir. Seçili personel bulunamadığı için ekleme yapılamıyor.");
        break;
    case EntryExitProblem::None:
        break;
    }
}

Tgceklef::Tgceklef(Session& session, QWidget* parent) : QDialog(parent), session(session) {
    setObjectName("Tgceklef");
    setWindowTitle("Giriş Çıkış Ekleme");
    resize(900, 560);
    progress = new QProgressBar(this);
    progress->setValue(0);
    auto* add = new QPushButton("&Ekle", this);
    add->setObjectName("ekleButton");
    // The add and close buttons are not auto-default either, so pressing Enter in a box does not
    // start the add or close the dialog.
    add->setAutoDefault(false);
    auto* close = new QPushButton("Kapa&t", this);
    close->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] { addClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progress, 1);
    buttons->addWidget(add);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTimes());
    layout->addWidget(buildPersons(), 1);
    layout->addLayout(buttons);
    // relist reads the code lists and the model that buildPersons creates, so it can only run
    // after both parts are built.
    ui::Guarded(this, [this] { relist(); });
}

// Builds one grid row per side, with the date, clock and tolerance widgets in columns 0 to 6.
// Column 7 stretches so that the boxes stay packed to the left.
QWidget* Tgceklef::buildTimes() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    auto tolerance = [box](const char* name) {
        QLineEdit* t = ui::rules::MakeNumberBox(box, name, 2);
        t->setMaximumWidth(40);
        return t;
    };
    entryDate = ui::DateBox(box, QDate::currentDate(), "girisTarihi");
    entryTime = ui::rules::MakeClockBox(box, "girisSaati");
    entryTolerance = tolerance("girisTolerans");
    exitDate = ui::DateBox(box, QDate::currentDate(), "cikisTarihi");
    exitTime = ui::rules::MakeClockBox(box, "cikisSaati");
    exitTolerance = tolerance("cikisTolerans");
    // Entry is row 0 and exit is row 1; the row++ on each row's last widget moves the loop to the
    // next side.
    const std::tuple<const char*, QDateEdit*, const char*, QLineEdit*, QLineEdit*> rows[] = {
        {"Giriş Tarihi", entryDate, "Giriş Saati", entryTime, entryTolerance},
        {"Çıkış Tarihi", exitDate, "Çıkış Saati", exitTime, exitTolerance}};
    int row = 0;
    for (const auto& [dateCaption, date, timeCaption, time, tol] : rows) {
        grid->addWidget(new QLabel(dateCaption, box), row, 0);
        grid->addWidget(date, row, 1);
        grid->addWidget(new QLabel(timeCaption, box), row, 2);
        grid->addWidget(time, row, 3);
        grid->addWidget(new QLabel("Tolerans ±", box), row, 4);
        grid->addWidget(tol, row, 5);
        grid->addWidget(new QLabel("Dakika", box), row++, 6);
    }
    grid->setColumnStretch(7, 1);
    return box;
}

QWidget* Tgceklef::buildPersons() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* filters = new QWidget(box);
    auto* filterGrid = new QGridLayout(filters);
    lists.create(session.database(), filters, filterGrid, 0,
                 std::array<personnel_ui::ShownCodeList, 6>{{{CodeList::Group, "Grup"},
                                                             {CodeList::Department, "Bölüm"},
                                                             {CodeList::Service, "Servis"},
                                                             {CodeList::Status, "Durum"},
                                                             {CodeList::Duty, "Görev"},
                                                             {CodeList::Company, "Firma"}}});
    // The stretch at row 6, below the six lists, keeps them at the top of the filter column.
    filterGrid->setRowStretch(6, 1);
    // Any change in a filter list re-reads the person table at once, with errors going through
    // Guarded.
    for (personnel_ui::CodeListBox* list : lists.boxes)
        connect(list, &QComboBox::currentIndexChanged, this,
                [this] { ui::Guarded(this, [this] { relist(); }); });
    layout->addWidget(filters);

    model = new personnel_ui::RowsModel({{"PKNO", "Kart No"}, {"AD", "Adı"}, {"SOYAD", "Soyadı"}},
                                        this);
    grid = new QTableView(box);
    grid->setObjectName("personelListesi");
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    ui::FitColumnsToContent(grid);
    // Double-clicking a person does the same as the > button.
    connect(grid, &QTableView::doubleClicked, this, [this] { addCurrent(); });
    layout->addWidget(grid, 1);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    connect(moveButton(box, ">", moves), &QPushButton::clicked, this, [this] { addCurrent(); });
    connect(moveButton(box, ">>", moves), &QPushButton::clicked, this, [this] { addAll(); });
    connect(moveButton(box, "<", moves), &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(moveButton(box, "<<", moves), &QPushButton::clicked, this, [this] {
        chosen.clear();
        showChosen();
    });
    moves->addStretch();
    layout->addLayout(moves);

    cardList = new QListWidget(box);
    cardList->setObjectName("secilenKartlar");
    cardList->setMaximumWidth(80);
    nameList = new QListWidget(box);
    nameList->setObjectName("secilenAdlar");
    for (QListWidget* list : {cardList, nameList})
        ui::GiveRowsRoomForAccents(list);
    // The two lists move together.
    connect(cardList, &QListWidget::currentRowChanged, nameList,
            [this](int row) { nameList->setCurrentRow(row); });
    connect(nameList, &QListWidget::currentRowChanged, cardList,
            [this](int row) { cardList->setCurrentRow(row); });
    // removeSelected reads only cardList's row, and the pairing above keeps it equal to nameList's
    // row. A double-click in either column therefore removes the same person.
    connect(cardList, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
    connect(nameList, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
    auto* chosenColumn = new QGridLayout;
    chosenColumn->addWidget(new QLabel("Kart No", box), 0, 0);
    chosenColumn->addWidget(new QLabel("Ad Soyad", box), 0, 1);
    chosenColumn->addWidget(cardList, 1, 0);
    chosenColumn->addWidget(nameList, 1, 1);
    layout->addLayout(chosenColumn, 1);
    return box;
}

// Looks up a code for every filter list by its shown name, stores it at choiceIndex, and replaces
// the table with the result of PersonsForBulkAdd.
void Tgceklef::relist() {
    CodeChoice codes;
    for (personnel_ui::CodeListBox* list : lists.boxes)
        codes[size_t(choiceIndex(list->codeList()))] =
            personnel::CodeByName(session.database(), list->codeList(), list->name());
    model->setRows(PersonsForBulkAdd(session.database(), codes));
}

// Callers use this to preselect a person before exec, such as the browser's current row or the
// personnel browser's card.
void Tgceklef::choose(const QString& card, const QString& name) {
    chosen.add(card, name);
    showChosen();
}

void Tgceklef::addCurrent() {
    // With no current row (-1), nothing is added.
    const int row = grid->currentIndex().row();
    if (row < 0)
        return;
    // The name is stored as "AD SOYAD" with one space, the same form that addAll and the callers
    // of choose use.
    chosen.add(model->value(row, "PKNO").toString(),
               model->value(row, "AD").toString() + " " + model->value(row, "SOYAD").toString());
    showChosen();
}

void Tgceklef::addAll() {
    // Every listed row is added in table order, not only the selected one.
    for (int row = 0; row < model->rowCount(); ++row)
        chosen.add(model->value(row, "PKNO").toString(), model->value(row, "AD").toString() + " " +
                                                             model->value(row, "SOYAD").toString());
    showChosen();
}

void Tgceklef::removeSelected() {
    const int row = cardList->currentRow();
    if (row < 0)
        return;
    // A row index in the chosen columns is also the index in the selection, because showChosen
    // fills the columns from chosen in order.
    chosen.remove(row);
    showChosen();
}

void Tgceklef::showChosen() {
    // Both columns are cleared and refilled from chosen, which keeps their rows aligned one to
    // one.
    cardList->clear();
    nameList->clear();
    cardList->addItems(chosen.cards());
    nameList->addItems(chosen.names());
}

BulkAddRequest Tgceklef::request() const {
    // A blank clock mask becomes an empty time. The tolerance text is trimmed and read with toInt,
    // so " 15" gives 15, and an empty or non-number box gives 0 minutes.
    auto side = [](QDateEdit* date, QLineEdit* time, QLineEdit* tolerance) {
        return TypedSide{date->date(), ui::rules::IsBlankMask(time) ? QString() : time->text(),
                         tolerance->text().trimmed().toInt()};
    };
    return {side(entryDate, entryTime, entryTolerance), side(exitDate, exitTime, exitTolerance),
            chosen.cards()};
}

void Tgceklef::addClick() {
    const BulkAddRequest r = request();
    // The request is checked before the progress bar or the database is touched, and every problem
    // focuses the entry boxes.
    const EntryExitProblem problem = EntryExitRecords::checkBulkAdd(r);
    if (problem != EntryExitProblem::None) {
        ShowEntryExitProblem(this, problem, entryDate, entryTime);
        return;
    }
    // The bar runs from 0 to the number of chosen cards. The callback's n sets the bar directly,
    // so n is read as the number of cards done.
    progress->setMaximum(int(r.cards.size()));
    const bool done = ui::Guarded(this, [&] {
        EntryExitRecords(session).bulkAdd(r, random, [this](int n) {
            progress->setValue(n);
            // processEvents lets the bar repaint during the add, but it excludes user input, so
            // clicks and keys cannot re-enter the dialog meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    // The dialog is accepted only when the add ran without a caught error, and only that accepted
    // result makes the browser relist.
    if (done)
        accept();
}
