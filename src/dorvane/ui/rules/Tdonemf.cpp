/*
 * Edits pay periods. Each has a name, a work group, start and end dates, an allowed shortfall and
 * surplus (each a duration plus a day count) and the payroll fields they go to. The choices show
 * names while a period stores codes: entered converts names to codes through the GRUP and BORDRO
 * tables, and showCurrent converts codes back to names. periods holds the rows on screen, either
 * all periods or those between the filter dates, and grid row indexes pick from it. checkFields
 * runs before add or change.
 */
#include "ui/rules/Tdonemf.h"

#include "common/Conversion.h"
#include "rules/CodeLookup.h"
#include "rules/WorkGroups.h"
#include "ui/Controls.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui::rules;

namespace {

// Lays the widgets out left to right, followed by a stretch that keeps them packed on the left.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    r->addStretch();
    return r;
}

} // namespace

Tdonemf::Tdonemf(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setObjectName("Tdonemf");
    setWindowTitle("Dönem Tanımlamaları");
    buildControls();
    ui::MoveFocusOnEnter(this);
    // The name lists are filled before reread, so showCurrent can select names in them.
    ui::Guarded(this, [this] {
        QStringList groups;
        for (const ::rules::WorkGroup& g : ::rules::WorkGroups(this->dm).list())
            groups << g.name;
        group->setNames(groups);
        // The same BORDRO list feeds both the shortfall and the surplus field choices.
        const QStringList fields = ::rules::NamesInCodeOrder(this->dm, "BORDRO");
        shortfallField->setNames(fields);
        surplusField->setNames(fields);
        reread();
    });
}

void Tdonemf::buildControls() {
    nameBox = new QLineEdit(this);
    nameBox->setObjectName("adBox");
    nameBox->setMaxLength(30);
    nameBox->setValidator(ui::NoDoubleQuote(nameBox));
    group = new NameChoice(this, "grupChoice");
    start = ui::DateBox(this, QDate::currentDate(), "basTarih");
    end = ui::DateBox(this, QDate::currentDate(), "bitTarih");
    days = new QLabel(this);
    days->setObjectName("toplamGun");
    // Either date changing refreshes the day count.
    connect(start, &QDateEdit::dateChanged, this, [this] { showDays(); });
    connect(end, &QDateEdit::dateChanged, this, [this] { showDays(); });
    shortfall = MakeDurationBox(this, "acesaatBox");
    shortfallDays = MakeNumberBox(this, "sskaceBox", 2);
    surplus = MakeDurationBox(this, "acfsaatBox");
    surplusDays = MakeNumberBox(this, "sskacfBox", 2);
    shortfallField = new NameChoice(this, "ebalanChoice");
    surplusField = new NameChoice(this, "cbalanChoice");

    auto* form = new QFormLayout;
    form->addRow("Dönem Adı", nameBox);
    form->addRow("Grubu", group);
    form->addRow("Başlangıç ", start);
    form->addRow("Bitiş Tarihi", end);
    form->addRow("Toplam Gün Sayısı", days);
    form->addRow("Dönemlik Çalışma Eksiği", row({shortfall, new QLabel("Gün"), shortfallDays,
                                                 new QLabel("Ekleneceği Alan"), shortfallField}));
    form->addRow("Dönemlik Çalışma Fazlası", row({surplus, new QLabel("Gün"), surplusDays,
                                                  new QLabel("Çıkarılacağı Alan"), surplusField}));

    filterFrom = ui::DateBox(this, QDate::currentDate(), "filtreBas");
    filterTo = ui::DateBox(this, QDate::currentDate(), "filtreBit");
    auto* between = new QPushButton("Arasındaki Dönemler", this);
    between->setObjectName("arasindakiButton");
    auto* all = new QPushButton("Tüm Dönemleri Listele", this);
    all->setObjectName("tumuButton");
    // After filtering, periods holds only the matching periods, so edits and deletes act on rows
    // of the filtered list.
    connect(between, &QPushButton::clicked, this, [this] {
        ui::Guarded(this, [this] {
            showList(::rules::PayPeriods(dm).listBetween(filterFrom->date(), filterTo->date()));
        });
    });
    connect(all, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { reread(); }); });

    grid = MakeGrid(this, "liste", {"Dönem Adı", "Başlangıç", "Bitiş"});
    editor = new ui::ListEditor(this, grid);
    editor->onStartEntry = [this] {
        nameBox->clear();
        nameBox->setFocus();
    };
    editor->onCancel = [this] { reread(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] {
        const int r = grid->currentRow();
        if (r < 0 ||
            !ui::AskYesNo(this, "Uyarı",
                          periods[r].name + " adlı döneme ait tüm bilgileri silmek istediğinizden "
                                            "eminmisiniz ?"))
            return;
        ::rules::PayPeriods(this->dm).remove(periods[r].code);
        reread();
    };
    editor->onDeleteAll = [this] {
        if (!ui::AskYesNo(this, "Uyarı",
                          "Tüm dönem bilgilerini silmek istedğinizden emin misiniz ?"))
            return;
        ::rules::PayPeriods(this->dm).removeAll();
        reread();
    };
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(row({filterFrom, filterTo, between, all}));
    layout->addWidget(grid);
    layout->addLayout(editor->buttonRow());
}

void Tdonemf::showList(std::vector<::rules::PayPeriod> list) {
    // Rows are filled from periods in the same order, which keeps row indexes valid for it.
    periods = std::move(list);
    ShowGridRows(grid, periods, [](const ::rules::PayPeriod& p) {
        return QStringList{p.name, p.start.toString("dd.MM.yyyy"), p.end.toString("dd.MM.yyyy")};
    });
    editor->showBrowse(!periods.empty());
    showCurrent();
}

void Tdonemf::reread() {
    showList(::rules::PayPeriods(dm).list());
}

void Tdonemf::showCurrent() {
    const int r = grid->currentRow();
    if (r < 0 || r >= int(periods.size()))
        return;
    const ::rules::PayPeriod& p = periods[r];
    nameBox->setText(p.name);
    // Stored codes are turned back into names to select them in the choices.
    group->choose(::rules::NameByCode(dm, "GRUP", p.group));
    start->setDate(p.start);
    end->setDate(p.end);
    SetDuration(shortfall, p.shortfallMinutes);
    shortfallDays->setText(QString::number(p.shortfallDays));
    SetDuration(surplus, p.surplusMinutes);
    surplusDays->setText(QString::number(p.surplusDays));
    shortfallField->choose(::rules::NameByCode(dm, "BORDRO", p.shortfallField));
    surplusField->choose(::rules::NameByCode(dm, "BORDRO", p.surplusField));
}

void Tdonemf::showDays() {
    days->setText(QString::number(DaysBetween(start->date(), end->date())));
}

::rules::PayPeriod Tdonemf::entered() const {
    // With nothing chosen the code is 0, which checkFields treats as missing.
    auto code = [this](const NameChoice* c, const char* table) {
        return c->currentIndex() < 0 ? 0 : ::rules::CodeByName(dm, table, c->currentText());
    };
    // A new period gets code 0; changeClick overwrites it with the selected period's code.
    return {0,
            nameBox->text(),
            code(group, "GRUP"),
            start->date(),
            end->date(),
            DurationMinutes(shortfall),
            NumberOf(shortfallDays),
            DurationMinutes(surplus),
            NumberOf(surplusDays),
            code(shortfallField, "BORDRO"),
            code(surplusField, "BORDRO")};
}

bool Tdonemf::checkFields(bool onChange) {
    auto fail = [this](const QString& title, const QString& text, QWidget* focus) {
        ui::ShowError(this, title, text);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (nameBox->text().trimmed().isEmpty())
        return fail(onChange ? "Eksik Alan Adı" : "Eksik Bilgi",
                    "Dönem adı alanını boş bırakamazsınız. Lütfen dönem adını girin..!", nameBox);
    const int r = grid->currentRow();
    // On change, the selected period's own name is excluded, so a period can keep its name. On
    // save, or with no selection, no name is excluded.
    const std::optional<QString> oldName =
        onChange && r >= 0 ? std::optional<QString>(periods[r].name) : std::nullopt;
    if (::rules::PayPeriods(dm).nameTaken(nameBox->text(), oldName))
        return fail("Alan Adı Çakışması",
                    "Girmiş olduğunuz dönem adıyla kayıtlı bir tanımlama var. Lütfen dönem adını "
                    "değiştirin..!",
                    nameBox);
    const ::rules::PayPeriod p = entered();
    // A group code of 0 stops the save with no field to focus.
    if (p.group == 0)
        return fail("Eksik Bilgi", "Grup adı bulunamadı. Kaydetme işlem iptal edildi.", nullptr);
    if (p.shortfallField == 0 || p.surplusField == 0)
        return fail("Eksik Bilgi", "Bordro alanlarından birisi eksik. Kaydetme işlem iptal edildi.",
                    nullptr);
    return true;
}

void Tdonemf::saveClick() {
    if (!checkFields(false))
        return;
    ::rules::PayPeriods(dm).add(entered());
    reread();
}

void Tdonemf::changeClick() {
    const int r = grid->currentRow();
    // The row is checked first, so nothing is validated or reported when no period is selected.
    if (r < 0 || !checkFields(true))
        return;
    ::rules::PayPeriod p = entered();
    // Keeps the selected period's code so change updates that record instead of adding one.
    p.code = periods[r].code;
    ::rules::PayPeriods(dm).change(p);
    reread();
}
