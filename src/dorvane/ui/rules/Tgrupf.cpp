#include "ui/rules/Tgrupf.h"

#include "common/Conversion.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui::rules;
using ::rules::WorkGroup;

namespace {

QLineEdit* quoteFreeBox(QWidget* parent, const QByteArray& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(30);
    box->setValidator(ui::NoDoubleQuote(box));
    // Room for a usual name ("Gündüz Vardiyası" and longer) without scrolling it.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(22, QChar('x'))));
    return box;
}

// A name shown from its first letter, also when it is longer than the box.
void showName(QLineEdit* box, const QString& name) {
    box->setText(name);
    box->setCursorPosition(0);
}

void setWindowTime(QLineEdit* box, int minutes) {
    if (minutes < 0)
        box->clear();
    else
        box->setText(MinutesToClockText(minutes));
}

} // namespace

Tgrupf::Tgrupf(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setObjectName("Tgrupf");
    setWindowTitle("Çalışma Grupları");
    buildControls();
    ui::MoveFocusOnEnter(this);
    ui::Guarded(this, [this] { reload(); });
}

void Tgrupf::buildControls() {
    grid = MakeGrid(this, "grupGrid", {"Kod", "Grup Adı"});
    grid->setMinimumWidth(250);
    editor = new ui::ListEditor(this, grid);
    editor->onStartEntry = [this] {
        clearFields();
        nameBox->setFocus();
    };
    editor->onCancel = [this] { reload(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] { deleteClick(); };
    editor->onDeleteAll = [this] { deleteAllClick(); };
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });

    auto* form = new QGridLayout;
    nameBox = quoteFreeBox(this, "adBox");
    form->addWidget(new QLabel("Grup Adı"), 0, 0);
    form->addWidget(nameBox, 0, 1, 1, 4);
    const QStringList titles{"Alt Grup Adı", "Giriş Başlangıç", "Giriş Bitiş", "Gün Dönüm Saati"};
    for (int c = 0; c < titles.size(); ++c)
        form->addWidget(new QLabel(titles[c]), 1, c + 1);
    for (int i = 0; i < ::rules::kShiftVariantCount; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        VariantRow& v = variants[i];
        v.name = quoteFreeBox(this, "vadBox" + n);
        v.start = MakeClockBox(this, "basSaatBox" + n);
        v.end = MakeClockBox(this, "bitSaatBox" + n);
        v.dayTurn = MakeClockBox(this, "gdSaatBox" + n);
        form->addWidget(new QLabel(QString("%1. Alt Grup").arg(i + 1)), i + 2, 0);
        form->addWidget(v.name, i + 2, 1);
        form->addWidget(v.start, i + 2, 2);
        form->addWidget(v.end, i + 2, 3);
        form->addWidget(v.dayTurn, i + 2, 4);
    }
    periodTime = MakeDurationBox(this, "tsaatBox", 3);
    dailyTime = MakeDurationBox(this, "gsaatBox", 2);
    terminalCode = new QLineEdit(this);
    terminalCode->setObjectName("mkodBox");
    terminalCode->setMaxLength(10);
    int row = ::rules::kShiftVariantCount + 2;
    form->addWidget(new QLabel("Dönemlik Çalışma Saati"), row, 0);
    form->addWidget(periodTime, row++, 1);
    form->addWidget(new QLabel("Günlük Çalışma Saati"), row, 0);
    form->addWidget(dailyTime, row++, 1);
    form->addWidget(new QLabel("Aktarma İşleminde Kullanılacak Terminal Kodu"), row, 0);
    form->addWidget(terminalCode, row++, 1);
    form->setRowStretch(row, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(grid);
    body->addLayout(form, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addLayout(editor->buttonRow());
}

void Tgrupf::reload() {
    groups = ::rules::WorkGroups(dm).list();
    ShowGridRows(grid, groups, [](const auto& g) {
        return QStringList{QString::number(g.code), g.name};
    });
    editor->showBrowse(!groups.empty());
    showCurrent();
}

void Tgrupf::showCurrent() {
    const int row = grid->currentRow();
    if (row < 0 || row >= int(groups.size()))
        return;
    const WorkGroup& g = groups[row];
    showName(nameBox, g.name);
    for (int i = 0; i < ::rules::kShiftVariantCount; ++i) {
        showName(variants[i].name, g.variants[i].name);
        setWindowTime(variants[i].start, g.variants[i].windowStart);
        setWindowTime(variants[i].end, g.variants[i].windowEnd);
        SetClock(variants[i].dayTurn, g.variants[i].dayTurn);
    }
    SetDuration(periodTime, g.periodMinutes);
    SetDuration(dailyTime, g.dailyMinutes);
    terminalCode->setText(g.terminalCode);
}

void Tgrupf::clearFields() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
}

WorkGroup Tgrupf::enteredGroup() const {
    WorkGroup g;
    g.name = nameBox->text();
    for (int i = 0; i < ::rules::kShiftVariantCount; ++i) {
        const int start = ::rules::ParseWindowTime(variants[i].start->displayText());
        const int end = ::rules::ParseWindowTime(variants[i].end->displayText());
        g.variants[i] = {variants[i].name->text(), start, ::rules::StoredWindowEnd(start, end),
                         ClockMinutes(variants[i].dayTurn)};
    }
    g.periodMinutes = DurationMinutes(periodTime);
    g.dailyMinutes = DurationMinutes(dailyTime);
    g.terminalCode = terminalCode->text().trimmed();
    return g;
}

bool Tgrupf::checkFields(bool onChange) {
    auto fail = [this](QWidget* focus, const QString& title, const QString& text) {
        ui::ShowError(this, title, text);
        focus->setFocus();
        return false;
    };
    const QString missingTitle = onChange ? "Ekisik Alan Bilgisi" : "Eksik Alan Bilgisi";
    const QString name = nameBox->text();
    if (name.trimmed().isEmpty())
        return fail(nameBox, missingTitle,
                    "Grup adı alanını boş bırakamazsınız. Lütfen grup adını giriniz...");
    const int row = grid->currentRow();
    const std::optional<QString> oldName =
        onChange && row >= 0 ? std::optional<QString>(groups[row].name) : std::nullopt;
    if (::rules::WorkGroups(dm).nameTaken(name, oldName))
        return fail(nameBox, "Alan Adı Çakışması",
                    "Girmiş olduğunuz isimle kayıtlı başka bir grup adı tanımlı. Lütfen grup "
                    "adını değiştirin...");
    if (IsBlankMask(periodTime) || IsBlankMask(dailyTime))
        return fail(periodTime, missingTitle,
                    "\"Dönemlik çalışma saati\" veya \"Günlük çalışma saati\" alanlarını boş "
                    "bırakamazsınız...");
    return true;
}

void Tgrupf::saveClick() {
    if (!checkFields(false))
        return;
    ::rules::WorkGroups(dm).add(enteredGroup());
    reload();
}

void Tgrupf::changeClick() {
    const int row = grid->currentRow();
    if (row < 0 || !checkFields(true))
        return;
    WorkGroup g = enteredGroup();
    g.code = groups[row].code;
    ::rules::WorkGroups(dm).change(g);
    reload();
}

void Tgrupf::deleteClick() {
    const int row = grid->currentRow();
    if (row < 0 || !ui::AskYesNo(this, "Uyarı",
                                 "Seçili olan grup tanımlamasını silmek istediğinizden emin "
                                 "misiniz ? "))
        return;
    ::rules::WorkGroups(dm).remove(groups[row].code);
    reload();
}

void Tgrupf::deleteAllClick() {
    if (groups.empty() ||
        !ui::AskYesNo(this, "Uyarı",
                      "Tüm grup tanımlamalarını silmek istediğinizden emin misiniz ? "))
        return;
    ::rules::WorkGroups(dm).removeAll();
    reload();
}
