#include "ui/personnel/PersonSelectionPanel.h"
#include "ui/Controls.h"

#include "ui/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using personnel::EmploymentState;

PersonSelectionPanel::PersonSelectionPanel(TDmod& dm, Restriction restriction, QWidget* parent)
    : QWidget(parent), dm(dm), restriction(restriction) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    filters = buildFilters(restriction);
    layout->addWidget(filters);

    model = new personnel_ui::RowsModel({{"PKNO", "Kart No"}, {"AD", "Adı"}, {"SOYAD", "Soyadı"}},
                                        this);
    grid = new QTableView(this);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    ui::FitColumnsToContent(grid);
    layout->addWidget(grid, 1);
    connect(grid, &QTableView::doubleClicked, this, [this] { addCurrent(); });

    auto* moves = new QVBoxLayout;
    const std::pair<const char*, void (PersonSelectionPanel::*)()> buttons[] = {
        {">", &PersonSelectionPanel::addCurrent},
        {">>", &PersonSelectionPanel::addAll},
        {"<", &PersonSelectionPanel::removeSelected},
        {"<<", nullptr}};
    for (const auto& [caption, action] : buttons) {
        auto* b = new QPushButton(caption, this);
        moveButtons << b;
        moves->addWidget(b);
        // Copy-initialised: clang before 16 cannot capture a structured binding by name.
        if (action)
            connect(b, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
        else
            connect(b, &QPushButton::clicked, this, [this] {
                chosen.clear();
                showChosen();
            });
    }
    layout->addLayout(moves);
    layout->addWidget(buildChosenLists(), 1);
}

QWidget* PersonSelectionPanel::buildFilters(Restriction restriction) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    lists.create(dm, box, grid, 0, {"Grup", "Bölüm", "Durum", "Servis", "Görev", "Firma"});
    for (personnel_ui::CodeListBox* list : lists.boxes)
        connect(list, &QComboBox::currentIndexChanged, this, [this] { relist(); });

    if (restriction == Restriction::EmploymentState) {
        state = new QButtonGroup(this);
        const std::pair<const char*, EmploymentState> states[] = {
            {"Tümü", EmploymentState::All},
            {"Aktif Çalışanlar", EmploymentState::Active},
            {"İşten Ayrılanlar", EmploymentState::Left}};
        int row = 6;
        for (const auto& [caption, value] : states) {
            auto* b = new QRadioButton(caption, box);
            state->addButton(b, int(value));
            grid->addWidget(b, row++, 0, 1, 2);
        }
        state->button(int(EmploymentState::Active))->setChecked(true);
        connect(state, &QButtonGroup::idClicked, this, [this] { relist(); });
    } else {
        hiredByBox = new QCheckBox("Tarihinden Sonra İşe Girenleri Gösterme", box);
        hiredBy = ui::DateBox(box);
        grid->addWidget(hiredBy, 6, 0);
        grid->addWidget(hiredByBox, 6, 1);
        connect(hiredByBox, &QCheckBox::toggled, this, [this] { relist(); });
        connect(hiredBy, &QDateEdit::dateChanged, this, [this] { relist(); });
    }
    return box;
}

QWidget* PersonSelectionPanel::buildChosenLists() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    cardList = new QListWidget(box);
    nameList = new QListWidget(box);
    for (QListWidget* list : {cardList, nameList})
        ui::GiveRowsRoomForAccents(list);
    row->addWidget(cardList, 1);
    row->addWidget(nameList, 2);
    // The two lists move together.
    connect(cardList, &QListWidget::currentRowChanged, nameList,
            [this](int row) { nameList->setCurrentRow(row); });
    connect(nameList, &QListWidget::currentRowChanged, cardList,
            [this](int row) { cardList->setCurrentRow(row); });
    connect(cardList, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
    connect(nameList, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
    return box;
}

QString PersonSelectionPanel::panelQuery(db::Params& params) {
    const personnel::CodeChoice codes = personnel::ResolveCodeNames(dm, lists.names());
    if (restriction == Restriction::EmploymentState)
        return personnel::LeavePanelQuery(codes, EmploymentState(state->checkedId()), params);
    std::optional<QDate> hired;
    if (hiredByBox->isChecked())
        hired = hiredBy->date();
    return personnel::EarningPanelQuery(codes, hired, params);
}

void PersonSelectionPanel::relist() {
    ui::Guarded(this, [this] {
        db::Params params;
        const QString sql = panelQuery(params);
        model->setRows(dm.select(sql, params));
        grid->selectRow(0);
    });
}

void PersonSelectionPanel::addCurrent() {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return;
    const int r = current.row();
    chosen.add(model->value(r, "PKNO").toString(),
               model->value(r, "AD").toString() + " " + model->value(r, "SOYAD").toString());
    showChosen();
}

void PersonSelectionPanel::addAll() {
    for (int r = 0; r < model->rowCount(); ++r)
        chosen.add(model->value(r, "PKNO").toString(),
                   model->value(r, "AD").toString() + " " + model->value(r, "SOYAD").toString());
    showChosen();
}

void PersonSelectionPanel::removeSelected() {
    if (locked)
        return;
    chosen.remove(cardList->currentRow());
    showChosen();
}

void PersonSelectionPanel::showChosen() {
    cardList->clear();
    nameList->clear();
    cardList->addItems(chosen.cards());
    nameList->addItems(chosen.names());
}

void PersonSelectionPanel::chooseOnly(const QString& card, const QString& name) {
    chosen.clear();
    chosen.add(card, name);
    showChosen();
    locked = true;
    filters->setEnabled(false);
    grid->setEnabled(false);
    for (QPushButton* b : moveButtons)
        b->setEnabled(false);
}
