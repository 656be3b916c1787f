/*
 * Has two tabs. One edits the rounding settings: a minute step and an amount step, each with a +
 * or - direction. The other lists clock-time remap rules and edits them through a ListEditor. Each
 * rule maps a source range (times[0], times[1]) onto a target range (times[2], times[3]), with
 * kind "G" for entry or "C" for exit. rules mirrors the grid rows in order, so a row index picks a
 * rule. reread refreshes both after every write. Each clock field is checked when its editing
 * ends, and the whole rule is checked before add or change.
 */
#include "ui/rules/TYuvarlaF.h"

#include "common/Conversion.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui::rules;

namespace {

// Items are "+" then "-". showRounding selects by this text, so a stored direction is shown only
// if it is one of these.
QComboBox* directionChoice(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems({"+", "-"});
    return c;
}

// Indexed by the position in times (0 to 2) in checkRule; the fourth field has its own message.
const char* const kBlankMessages[3] = {
    "Giriş Saati bilgisini boş bırakamazsınız. Lütfen giriş saatini girniz..!",
    "Çıkış Saati bilgisini boş bırakamazsınız. Lütfen çıkış saatini girniz..!",
    "Yuvarlanacak Saat bilgisini boş bırakamazsınız. Lütfen yuvarlanacak saati girniz..!"};

} // namespace

TYuvarlaF::TYuvarlaF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setObjectName("TYuvarlaF");
    setWindowTitle("Yuvarlatmalar");
    auto* pages = new QTabWidget(this);
    pages->setObjectName("sayfalar");
    pages->addTab(buildRoundingPage(), "Puantaj Sonuçları");
    pages->addTab(buildRulesPage(), "Giriş Çıkış Saatleri");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    ui::Guarded(this, [this] {
        showRounding();
        reread();
    });
}

QWidget* TYuvarlaF::buildRoundingPage() {
    auto* page = new QWidget;
    minuteStep = MakeNumberBox(page, "saatBox", 2);
    amountStep = new QLineEdit(page);
    amountStep->setObjectName("ucretBox");
    // Accepts 0 to 1e9 with at most two decimals.
    amountStep->setValidator(new QDoubleValidator(0, 1e9, 2, amountStep));
    minuteDirection = directionChoice(page, "syonChoice");
    amountDirection = directionChoice(page, "uyonChoice");
    // Blank text converts to 0 as well, so both an empty and a zero minute step become "01" when
    // editing ends.
    connect(minuteStep, &QLineEdit::editingFinished, this, [this] {
        if (minuteStep->text().toInt() == 0)
            minuteStep->setText("01");
    });
    // Likewise, an empty or zero amount step becomes "0.01".
    connect(amountStep, &QLineEdit::editingFinished, this, [this] {
        if (amountStep->text().toDouble() == 0)
            amountStep->setText("0.01");
    });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Saat Yuvarlaması"), 0, 0);
    grid->addWidget(minuteStep, 0, 1);
    grid->addWidget(new QLabel("Yön"), 0, 2);
    grid->addWidget(minuteDirection, 0, 3);
    grid->addWidget(new QLabel("Ücret Yuvarlaması"), 1, 0);
    grid->addWidget(amountStep, 1, 1);
    grid->addWidget(new QLabel("Yön"), 1, 2);
    grid->addWidget(amountDirection, 1, 3);
    auto* save = new QPushButton("K&aydet", page);
    save->setObjectName("yuvarlaKaydet");
    connect(save, &QPushButton::clicked, this,
            [this] { ui::Guarded(this, [this] { saveRounding(); }); });
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(save);
    layout->addStretch();
    return page;
}

QWidget* TYuvarlaF::buildRulesPage() {
    auto* page = new QWidget;
    const char* names[4] = {"girisSaati", "cikisSaati", "yuvSaat", "yuvSaatBitis"};
    for (int i = 0; i < 4; ++i) {
        times[i] = MakeClockBox(page, names[i]);
        QLineEdit* box = times[i];
        // box is captured per iteration, so each lambda checks its own field.
        connect(box, &QLineEdit::editingFinished, this, [this, box] { checkClockField(box); });
    }
    entry = new QRadioButton("Giriş", page);
    entry->setObjectName("girisRadio");
    entry->setChecked(true);
    exit = new QRadioButton("Çıkış", page);
    exit->setObjectName("cikisRadio");
    grid = MakeGrid(page, "liste", {"Giriş saati", "Çıkış Saati", "Yuv.Saat", "", "Tür"});
    editor = new ui::ListEditor(page, grid);
    editor->onStartEntry = [this] {
        for (QLineEdit* t : times)
            t->clear();
        times[0]->setFocus();
    };
    editor->onCancel = [this] { reread(); };
    // The rule is added with code 0 from enteredRule. reread then fetches the stored list,
    // including the new rule.
    editor->onSave = [this] {
        if (!checkRule())
            return;
        ::rules::RemapRules(dm).add(enteredRule());
        reread();
    };
    // The selected rule's code is kept so change updates that record. The row indexes rules
    // because reread fills the grid from it in the same order.
    editor->onChange = [this] {
        const int row = grid->currentRow();
        if (row < 0 || !checkRule())
            return;
        ::rules::RemapRule r = enteredRule();
        r.code = rules[row].code;
        ::rules::RemapRules(dm).change(r);
        reread();
    };
    editor->onDelete = [this] {
        const int row = grid->currentRow();
        if (row < 0 || !ui::AskYesNo(this, "Uyarı",
                                     "Seçili olan yuvarlama tanımlamasını silmek istediğinizden "
                                     "emin misiniz ?"))
            return;
        ::rules::RemapRules(dm).remove(rules[row].code);
        reread();
    };
    editor->onDeleteAll = [this] {
        if (!ui::AskYesNo(this, "Uyarı",
                          "Tüm yuvarlama tanımlamalarını silmek istediğinizden emin misiniz ?"))
            return;
        ::rules::RemapRules(dm).removeAll();
        reread();
    };
    // Moving the selection loads the chosen rule into the fields.
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel("Giriş saati"));
    fields->addWidget(times[0]);
    fields->addWidget(new QLabel("Çıkış Saati"));
    fields->addWidget(times[1]);
    fields->addWidget(new QLabel("Yuv.Saat"));
    fields->addWidget(times[2]);
    fields->addWidget(times[3]);
    fields->addWidget(entry);
    fields->addWidget(exit);
    fields->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(grid);
    layout->addLayout(editor->buttonRow(false));
    return page;
}

void TYuvarlaF::showRounding() {
    const ::rules::RoundingSettings s = ::rules::LoadRounding(dm);
    // Pads to two digits with zeros, e.g. a step of 5 shows as "05".
    minuteStep->setText(QString("%1").arg(s.minuteStep, 2, 10, QChar('0')));
    // Two fixed decimals, e.g. 0.5 shows as "0.50".
    amountStep->setText(QString::number(s.amountStep, 'f', 2));
    minuteDirection->setCurrentText(s.minuteDirection);
    amountDirection->setCurrentText(s.amountDirection);
}

void TYuvarlaF::saveRounding() {
    ::rules::SaveRounding(dm, {minuteStep->text().toInt(), minuteDirection->currentText(),
                               amountStep->text().toDouble(), amountDirection->currentText()});
    // Reloads the stored values so the boxes show what was actually saved.
    showRounding();
}

void TYuvarlaF::reread() {
    rules = ::rules::RemapRules(dm).list();
    // Times are shown as clock text; kind "C" shows as Çıkış and any other kind as Giriş.
    ShowGridRows(grid, rules, [](const ::rules::RemapRule& r) {
        return QStringList{MinutesToClockText(r.sourceStart), MinutesToClockText(r.sourceEnd),
                           MinutesToClockText(r.targetStart), MinutesToClockText(r.targetEnd),
                           r.kind == "C" ? "Çıkış" : "Giriş"};
    });
    editor->showBrowse(!rules.empty());
    showCurrent();
}

void TYuvarlaF::showCurrent() {
    const int row = grid->currentRow();
    // Skips when nothing is selected or the row lies past rules.
    if (row < 0 || row >= int(rules.size()))
        return;
    const ::rules::RemapRule& r = rules[row];
    const int values[4] = {r.sourceStart, r.sourceEnd, r.targetStart, r.targetEnd};
    for (int i = 0; i < 4; ++i)
        SetClock(times[i], values[i]);
    (r.kind == "C" ? exit : entry)->setChecked(true);
}

void TYuvarlaF::checkClockField(QLineEdit* box) {
    // A blank field passes. In a partly filled mask, underscores count as zeros, e.g. "1_:3_" is
    // read as "10:30". The field is accepted when that converts to a non-negative minute count.
    if (IsBlankMask(box) || ClockTextToMinutes(box->displayText().replace('_', '0')) >= 0)
        return;
    ui::ShowError(this, "Gçersiz Bilgi",
                  "Girmiş olduğunuz saat bilgisi geçersiz. Lütfen \"00:00\" ile \"23:59\" "
                  "arasında bir saat giriniz..!");
    box->setFocus();
}

bool TYuvarlaF::checkRule() {
    // The three fields are checked in order, and focus goes to the first blank one.
    for (int i = 0; i < 3; ++i)
        if (IsBlankMask(times[i])) {
            ui::ShowError(this, "Eksik Alan Bilgisi", kBlankMessages[i]);
            times[i]->setFocus();
            return false;
        }
    // A target range without width spreads nothing: every time would land on its start.
    if (IsBlankMask(times[3]) || ClockMinutes(times[3]) <= ClockMinutes(times[2])) {
        ui::ShowError(this, "Eksik Alan Bilgisi",
                      "Yuvarlanacak saat aralığının bitişi başlangıcından sonra olmalıdır. "
                      "Lütfen bitiş saatini değiştiriniz..!");
        times[3]->setFocus();
        return false;
    }
    return true;
}

::rules::RemapRule TYuvarlaF::enteredRule() const {
    // A new rule gets code 0; onChange overwrites it with the selected rule's code. A checked exit
    // radio gives "C", anything else gives "G".
    return {0,
            ClockMinutes(times[0]),
            ClockMinutes(times[1]),
            ClockMinutes(times[2]),
            ClockMinutes(times[3]),
            exit->isChecked() ? "C" : "G"};
}
