#include "ui/rules/Ttatilf.h"

#include "rules/CodeLookup.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"
#include "ui/rules/Ttanimlamalarf.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ui::rules;

namespace {

// The computation kinds in the order of the choice; no choice stores "0".
const char* const kKinds[4] = {"Çalışmasını görme ve yalınız tatilden doğan hakkını ver",
                               "Tatilden doğan hakkını ve çalışmasını plana uygun olarak ver",
                               "Tatilden doğan hakkını görme ve yalnızca çalışmasını ver",
                               "Eğer çalışmış ise plana uygun olarak tatilinide ver"};

} // namespace

Ttatilf::Ttatilf(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setObjectName("Ttatilf");
    setWindowTitle("Tatil Tanımlamaları");
    nameBox = new QLineEdit(this);
    nameBox->setObjectName("adBox");
    nameBox->setMaxLength(30);
    nameBox->setValidator(ui::NoDoubleQuote(nameBox));
    minutes = MakeDurationBox(this, "hsureBox");
    field = new NameChoice(this, "hsbalanChoice");
    fullDays = MakeNumberBox(this, "sskSureBox", 3);
    kind = new QComboBox(this);
    kind->setObjectName("hturChoice");
    for (const char* k : kKinds)
        kind->addItem(k);
    kind->setCurrentIndex(-1);
    grid = MakeGrid(this, "liste", {"Kod", "Adı"});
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
        if (row < 0 || !ui::AskYesNo(this, "Uyarı",
                                     "\"" + types[row].name +
                                         "\" isimli tatil tanımlamasını silmek "
                                         "istediğinizden eminmisiniz ? "))
            return;
        ::rules::HolidayTypes(this->dm).removeByName(types[row].name);
        reread();
    };
    editor->onDeleteAll = [this] {
        if (!ui::AskYesNo(this, "Uyarı",
                          "Tüm tatil tanımlamalarını silmek istediğinizden eminmisiniz ? "))
            return;
        ::rules::HolidayTypes(this->dm).removeAll();
        reread();
    };
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });

    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel("Normal Çalışma Alanına"));
    days->addWidget(fullDays);
    days->addWidget(new QLabel("Tam Gün Ekle"));
    days->addStretch();
    auto* form = new QFormLayout;
    form->addRow("Adı", nameBox);
    form->addRow("Hakedilen Süre", minutes);
    form->addRow("Ekleneceği Bordro Alanı", field);
    form->addRow(days);
    form->addRow("Çalışmanın Hesaplama Türü", kind);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid);
    layout->addLayout(editor->buttonRow());
    ui::MoveFocusOnEnter(this);
    ui::Guarded(this, [this] {
        field->setNames(::rules::NamesInCodeOrder(this->dm, "BORDRO"));
        reread();
    });
}

void Ttatilf::reread() {
    types = ::rules::HolidayTypes(dm).list();
    ShowGridRows(grid, types, [](const auto& t) {
        return QStringList{QString::number(t.code), t.name};
    });
    editor->showBrowse(!types.empty());
    showCurrent();
}

void Ttatilf::showCurrent() {
    const int row = grid->currentRow();
    if (row < 0 || row >= int(types.size()))
        return;
    const ::rules::HolidayType& t = types[row];
    nameBox->setText(t.name);
    SetDuration(minutes, t.minutes);
    field->choose(::rules::NameByCode(dm, "BORDRO", t.field));
    fullDays->setText(QString::number(t.fullDays));
    kind->setCurrentIndex(t.kind.toInt() - 1);
}

::rules::HolidayType Ttatilf::entered() const {
    const int fieldCode =
        field->currentIndex() < 0 ? 0 : ::rules::CodeByName(dm, "BORDRO", field->currentText());
    return {0,         nameBox->text(),    DurationMinutes(minutes),
            fieldCode, NumberOf(fullDays), QString::number(kind->currentIndex() + 1)};
}

bool Ttatilf::checkFields(const std::optional<QString>& oldName) {
    const QString name = nameBox->text();
    if (name.trimmed().isEmpty()) {
        ui::ShowError(this, "Eksik Alan Bilgisi",
                      "Tatil vaye izin adı kısmını boş bırakamazsınız. Lütfen tatil veya izin "
                      "adını giriniz...");
        nameBox->setFocus();
        return false;
    }
    if (::rules::HolidayTypes(dm).nameTaken(name, oldName)) {
        ui::ShowError(this, "Alan Adı Çakışması",
                      "\"" + name +
                          "\" ismiyle kayıtlı bir tanımlama var. Lütfen tatil veya izin adını "
                          "değiştirin...");
        nameBox->setFocus();
        return false;
    }
    if (entered().field == 0) {
        offerPayrollFields();
        return false;
    }
    return true;
}

void Ttatilf::offerPayrollFields() {
    if (!ui::AskYesNo(this, "Uyarı",
                      "Hakedilen sürenin ekleneceği bordro alan adı eksik veya bordro alanlarını "
                      "tanımlamamışsınız. Bu yüzden kayedetme işlemi iptal edildi.  Bordro "
                      "alanlarını şimdi tanımlamak istiyormusunuz ?"))
        return;
    {
        Ttanimlamalarf codes(dm, "Bordro", this);
        codes.exec();
    }
    field->setNames(::rules::NamesInCodeOrder(dm, "BORDRO"));
    field->setCurrentIndex(field->count() > 0 ? 0 : -1);
    field->setFocus();
}

void Ttatilf::saveClick() {
    if (!checkFields(std::nullopt))
        return;
    ::rules::HolidayTypes(dm).add(entered());
    reread();
}

void Ttatilf::changeClick() {
    const int row = grid->currentRow();
    if (row < 0 || !checkFields(types[row].name))
        return;
    ::rules::HolidayType t = entered();
    t.code = types[row].code;
    ::rules::HolidayTypes(dm).change(t);
    reread();
}
