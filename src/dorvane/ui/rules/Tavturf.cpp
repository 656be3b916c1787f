/*
 * Edits the kinds of extra earning and deduction through a ListEditor over a one-column grid.
 * store is the ExtraKinds table, and kinds holds the last list read from it in grid row order, so
 * a row index picks a kind's code. The minus box maps to sign "-", otherwise "+". Save and change
 * first refuse empty or taken names. After that, add itself can still refuse, and that refusal is
 * reported as exceeding the six-kind limit.
 */
#include "ui/rules/Tavturf.h"

#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const kDuplicate =
    "Girmiş olduğunuz kesinti türü kayıtlı. Lütfen kesinti türünü değiştiriniz..!";
const char* const kEmpty =
    "Kesinti türü alanını boş bırakamazsınız. Lütfen kesinti türünü giriniz..!";

} // namespace

Tavturf::Tavturf(TDmod& dm, QWidget* parent) : QDialog(parent), store(dm) {
    setObjectName("Tavturf");
    setWindowTitle("Personel Kesinti Türleri");
    nameBox = new QLineEdit(this);
    nameBox->setObjectName("turBox");
    // Names are limited to 30 characters.
    nameBox->setMaxLength(30);
    minus = new QCheckBox("Hesaplamada eksi ( - ) değer olarak göster", this);
    minus->setObjectName("isaretCheck");
    grid = ui::rules::MakeGrid(this, "liste", {"Kesinti Türünün Adı"});
    editor = new ui::ListEditor(this, grid);
    editor->onStartEntry = [this] {
        nameBox->clear();
        nameBox->setFocus();
    };
    editor->onCancel = [this] { reread(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] {
        const int row = grid->currentRow();
        if (row < 0 ||
            !ui::AskYesNo(this, "Uyarı",
                          "Seçili olan kesinti türünü silmek istediğinizden eminmisiniz ?"))
            return;
        // Deletes by the selected row's code, then rereads so grid and kinds stay aligned.
        store.remove(kinds[row].code);
        reread();
    };
    editor->onDeleteAll = [this] {
        if (!ui::AskYesNo(this, "Uyarı",
                          "Tüm kesinti türlerini silmek istediğinizden eminmisiniz ?"))
            return;
        store.removeAll();
        reread();
    };
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });
    auto* form = new QFormLayout;
    form->addRow("Kesinti Türü", nameBox);
    form->addRow(minus);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid);
    layout->addLayout(editor->buttonRow());
    ui::Guarded(this, [this] { reread(); });
}

void Tavturf::reread() {
    kinds = store.list();
    ui::rules::ShowGridRows(grid, kinds, [](const auto& k) { return QStringList{k.name}; });
    editor->showBrowse(!kinds.empty());
    showCurrent();
}

void Tavturf::showCurrent() {
    const int row = grid->currentRow();
    if (row < 0 || row >= int(kinds.size()))
        return;
    nameBox->setText(kinds[row].name);
    // Only a stored sign of "-" checks the box; any other sign shows unchecked.
    minus->setChecked(kinds[row].sign == "-");
}

QString Tavturf::sign() const {
    return minus->isChecked() ? "-" : "+";
}

void Tavturf::saveClick() {
    const auto refuse = [this](const QString& title, const QString& text) {
        ui::ShowError(this, title, text);
        nameBox->setFocus();
    };
    // Names that are empty or only whitespace are refused, but the untrimmed text is what gets
    // stored.
    if (nameBox->text().trimmed().isEmpty())
        return refuse("Eksik Alan Adı", kEmpty);
    // With no name to exclude, the new name is checked against every kind.
    if (store.nameTaken(nameBox->text()))
        return refuse("Alan Adı Çakışması", kDuplicate);
    // A false result from add means the record was not added. The list is reread either way.
    if (!store.add(nameBox->text(), sign()))
        ui::ShowError(this, "Alan Sayısı Aşımı",
                      "Maksimum 6 tane Kesinti veya Kazanç türü tanımlayabilirsiniz. Alan sayısını "
                      "aştınız. Yeni kayıt eklemek için alan silmelisiniz...");
    reread();
    nameBox->setFocus();
}

void Tavturf::changeClick() {
    const int row = grid->currentRow();
    // The name is checked before the row, so an empty name is reported even when nothing is
    // selected.
    if (nameBox->text().trimmed().isEmpty())
        return ui::ShowError(this, "Eksik Alan Adı", kEmpty);
    if (row < 0)
        return ui::ShowError(this, "Eksik Bilgi", "Değiştirilmesi için kayıt bulunamadı..!");
    // The selected kind's own name is excluded, so keeping the same name is allowed.
    if (store.nameTaken(nameBox->text(), kinds[row].name))
        return ui::ShowError(this, "Alan Adı Çakışması", kDuplicate);
    store.change(kinds[row].code, nameBox->text(), sign());
    reread();
}
