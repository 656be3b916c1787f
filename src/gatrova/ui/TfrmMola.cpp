#include "gatrova/ui/TfrmMola.h"

#include "gatrova/ui/Widgets.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace gatrova;

TfrmMola::TfrmMola(TDmod& dm, QWidget* parent) : QDialog(parent), store(dm) {
    setWindowTitle("Mola Saatleri");
    resize(720, 420);
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    groupList = gatrova_ui::Grid(this, {"Grup Adı"}, "groups");
    breakList = gatrova_ui::Grid(this, {"Mola Adı", "Başlama", "Bitiş"}, "breaks");
    lists->addWidget(groupList, 1);
    lists->addWidget(breakList, 2);
    layout->addLayout(lists, 1);
    auto* form = new QFormLayout;
    name = new QLineEdit(this);
    name->setObjectName("name");
    name->setMaxLength(30);
    start = gatrova_ui::ClockEdit(this, "start");
    end = gatrova_ui::ClockEdit(this, "end");
    form->addRow("Mola Adı", name);
    form->addRow("Başlama", start);
    form->addRow("Bitiş", end);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    newButton = new QPushButton("Y&eni", this);
    changeButton = new QPushButton("&Değistir", this);
    removeButton = new QPushButton("&Sil", this);
    removeAllButton = new QPushButton("&Tümünü Sil", this);
    saveButton = new QPushButton("K&aydet", this);
    saveButton->setToolTip("Girilen Grup Bilgilerini Kaydet");
    for (QPushButton* b : {newButton, changeButton, removeButton, removeAllButton, saveButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(newButton, &QPushButton::clicked, this, [this] { newOrCancel(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(changeButton, &QPushButton::clicked, this, [this] { change(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
    connect(removeAllButton, &QPushButton::clicked, this, [this] { removeAll(); });
    connect(groupList, &QTableWidget::currentCellChanged, this, [this] { readBreaks(); });
    connect(breakList, &QTableWidget::currentCellChanged, this, [this] { showCurrentBreak(); });
    readGroups();
}

void TfrmMola::readGroups() {
    ui::Guarded(this, [this] { groups = store.groups(); });
    gatrova_ui::FillGrid(groupList, int(groups.size()),
                         [this](int r) { return QStringList{groups[size_t(r)].name}; });
    readBreaks();
}

int TfrmMola::currentGroup() const {
    const int r = groupList->currentRow();
    return r >= 0 && r < int(groups.size()) ? groups[size_t(r)].code : -1;
}

const BreakWindow* TfrmMola::currentBreak() const {
    const int r = breakList->currentRow();
    return r >= 0 && r < int(breaks.size()) ? &breaks[size_t(r)] : nullptr;
}

void TfrmMola::readBreaks() {
    breaks.clear();
    if (currentGroup() >= 0)
        ui::Guarded(this, [this] { breaks = store.breaks(currentGroup()); });
    gatrova_ui::FillGrid(breakList, int(breaks.size()), [this](int r) {
        const BreakWindow& b = breaks[size_t(r)];
        return QStringList{b.name, b.startText(), b.endText()};
    });
    editing = false;
    setEditing(false);
    showCurrentBreak();
}

void TfrmMola::showCurrentBreak() {
    const BreakWindow* b = currentBreak();
    name->setText(b ? b->name : QString());
    gatrova_ui::SetClockText(start, b ? b->startText() : "__:__");
    gatrova_ui::SetClockText(end, b ? b->endText() : "__:__");
}

void TfrmMola::setEditing(bool on) {
    newButton->setText(on ? "İ&ptal" : "Y&eni");
    saveButton->setEnabled(on);
    const bool any = !breaks.empty();
    for (QPushButton* b : {changeButton, removeButton, removeAllButton})
        b->setEnabled(!on && any);
}

void TfrmMola::newOrCancel() {
    if (editing) {
        readBreaks();
        return;
    }
    editing = true;
    name->clear();
    start->clear();
    end->clear();
    name->setFocus();
    setEditing(true);
}

bool TfrmMola::check() {
    QString fault;
    if (!ui::Guarded(this, [&] {
            fault =
                CheckBreak(name->text(), gatrova_ui::ClockText(start), gatrova_ui::ClockText(end));
        }))
        return false;
    if (fault.isEmpty())
        return true;
    ui::ShowError(this, "Uyarı", fault);
    return false;
}

void TfrmMola::save() {
    if (currentGroup() < 0 || !check())
        return;
    if (ui::Guarded(this, [this] {
            store.addBreak(currentGroup(), name->text(), gatrova_ui::ClockText(start),
                           gatrova_ui::ClockText(end));
        }))
        readBreaks();
}

void TfrmMola::change() {
    const BreakWindow* b = currentBreak();
    if (!b || !check())
        return;
    const int id = b->id;
    if (ui::Guarded(this, [&] {
            store.changeBreak(id, name->text(), gatrova_ui::ClockText(start),
                              gatrova_ui::ClockText(end));
        }))
        readBreaks();
}

void TfrmMola::remove() {
    const BreakWindow* b = currentBreak();
    if (!b || !ui::AskYesNo(this, "Uyarı",
                            "Seçili mola tanımlamasını silmek istediğinizden emin misiniz?"))
        return;
    const int id = b->id;
    ui::Guarded(this, [&] { store.removeBreak(id); });
    readBreaks();
}

void TfrmMola::removeAll() {
    if (!currentBreak() ||
        !ui::AskYesNo(this, "Uyarı",
                      "Seçili gruba ait tüm mola tanımlamalarını silmek istediğinizden emin "
                      "misiniz?"))
        return;
    const int group = currentGroup();
    ui::Guarded(this, [&] { store.removeGroupBreaks(group); });
    readBreaks();
}
