#include "ui/rules/Ttanimlamalarf.h"

#include "common/Conversion.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui::rules {

namespace {

QLineEdit* textBox(QWidget* parent, const char* name, int length, bool dropQuotes = true) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    if (dropQuotes)
        box->setValidator(NoDoubleQuote(box));
    return box;
}

bool refuse(QWidget* parent, QWidget* focus, const QString& title, const QString& text) {
    ShowError(parent, title, text);
    if (focus)
        focus->setFocus();
    return false;
}

QVBoxLayout* pageLayout(QWidget* page, QLayout* fields, QWidget* grid, ListEditor* editor) {
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    if (grid)
        layout->addWidget(grid, 1);
    else
        layout->addStretch();
    layout->addLayout(editor->buttonRow(false));
    return layout;
}

} // namespace

// ---- The four simple lists ----

SimpleListPage::SimpleListPage(TDmod& dm, ::rules::SimpleList list, const QString& label,
                               const QString& word, QWidget* parent)
    : QWidget(parent), store(dm, list), word(word) {
    nameBox = textBox(this, "adBox", 30);
    grid = MakeGrid(this, "liste", {label});
    editor = new ListEditor(this, grid);
    editor->onStartEntry = [this] {
        nameBox->clear();
        nameBox->setFocus();
    };
    editor->onCancel = [this] { reread(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] { deleteClick(); };
    editor->onDeleteAll = [this] { deleteAllClick(); };
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });
    auto* fields = new QFormLayout;
    fields->addRow(label, nameBox);
    pageLayout(this, fields, grid, editor);
}

QString SimpleListPage::capitalised() const {
    return word.left(1).toUpper() + word.mid(1);
}

void SimpleListPage::reread() {
    rows = store.rows();
    ShowGridRows(grid, rows, [](const auto& r) { return QStringList{r.name}; });
    editor->showBrowse(!rows.empty());
    showCurrent();
}

void SimpleListPage::showCurrent() {
    const int row = grid->currentRow();
    if (row >= 0 && row < int(rows.size()))
        nameBox->setText(rows[row].name);
}

bool SimpleListPage::checkName(const std::optional<QString>& exceptName) {
    if (nameBox->text().trimmed().isEmpty())
        return refuse(this, nameBox, "Eksik Alan Bilgisi",
                      capitalised() + " adı alanını boş bırakamazsınız..!");
    if (store.nameTaken(nameBox->text(), exceptName))
        return refuse(this, nameBox, "Alan Adı Çakışması",
                      "Bu adla kayıtlı bir " + word + " adı var. Lütfen " + word +
                          " adını değiştirin...!");
    return true;
}

void SimpleListPage::saveClick() {
    if (!checkName(std::nullopt))
        return;
    store.add(nameBox->text());
    reread();
}

void SimpleListPage::changeClick() {
    const int row = grid->currentRow();
    const std::optional<QString> current =
        row >= 0 ? std::optional<QString>(rows[row].name) : std::nullopt;
    if (!checkName(current.value_or(QString())) || row < 0)
        return;
    store.rename(rows[row].code, nameBox->text());
    reread();
}

void SimpleListPage::deleteClick() {
    const int row = grid->currentRow();
    if (row < 0 ||
        !AskYesNo(this, "Uyarı",
                  "Seçili olan " + word + " tanımlamasını silmek istediğinizden emin misiniz ?"))
        return;
    store.removeByName(rows[row].name);
    reread();
}

void SimpleListPage::deleteAllClick() {
    if (!AskYesNo(this, "Uyarı",
                  "Tüm " + word + " tanımlamalarını silmek istediğinizden emin misiniz ?"))
        return;
    store.removeAll();
    reread();
}

// ---- Companies ----

CompanyPage::CompanyPage(TDmod& dm, QWidget* parent) : QWidget(parent), dm(dm) {
    nameChoice = new QComboBox(this);
    nameChoice->setObjectName("firmaAdi");
    nameChoice->setEditable(true);
    nameChoice->setInsertPolicy(QComboBox::NoInsert);
    nameChoice->lineEdit()->setMaxLength(50);
    address = textBox(this, "adresBox", 45);
    phone1 = textBox(this, "tel1Box", 16);
    phone2 = textBox(this, "tel2Box", 16);
    fax = textBox(this, "faxBox", 16);
    province = textBox(this, "ilBox", 20);
    district = textBox(this, "ilceBox", 20);
    ssk = textBox(this, "sskBox", 30);
    isDefault = new QCheckBox("İşlemlerde Bu Firmayı Varsayılan Olarak Göster", this);
    isDefault->setObjectName("aktifCheck");
    editor = new ListEditor(this, nullptr);
    editor->onStartEntry = [this] {
        nameChoice->clear();
        for (QLineEdit* box :
             {nameChoice->lineEdit(), address, phone1, phone2, fax, province, district, ssk})
            box->clear();
        nameChoice->setFocus();
    };
    editor->onCancel = [this] { reread(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] {
        if (!AskYesNo(this, "Uyarı",
                      "Seçili olan firma tanımlamasını silmek istediğinizden emin misiniz ?"))
            return;
        ::rules::Companies(this->dm).removeByName(nameChoice->currentText());
        reread();
    };
    editor->onDeleteAll = [this] {
        if (!AskYesNo(this, "Uyarı",
                      "Tüm firma tanımlamalarını silmek istediğinizden emin misiniz ?"))
            return;
        ::rules::Companies(this->dm).removeAll();
        reread();
    };
    connect(nameChoice, &QComboBox::activated, this,
            [this] { Guarded(this, [this] { load(nameChoice->currentText()); }); });

    auto* fields = new QFormLayout;
    fields->addRow("Firma Adı", nameChoice);
    fields->addRow("Adres", address);
    fields->addRow("Telefon-1", phone1);
    fields->addRow("Telefon-2", phone2);
    fields->addRow("Fax", fax);
    fields->addRow("Bulunduğu İl", province);
    fields->addRow("İlçe", district);
    fields->addRow("SSK Numarası", ssk);
    fields->addRow(isDefault);
    pageLayout(this, fields, nullptr, editor);
}

void CompanyPage::reread() {
    ::rules::Companies companies(dm);
    nameChoice->clear();
    nameChoice->addItems(companies.names());
    const std::optional<::rules::Company> preset = companies.defaultCompany();
    nameChoice->setCurrentText(preset ? preset->name : QString());
    load(nameChoice->currentText());
}

void CompanyPage::load(const QString& name) {
    current = ::rules::Companies(dm).byName(name);
    editor->showBrowse(current.has_value());
    if (!current)
        return;
    nameChoice->setCurrentText(current->name);
    address->setText(current->address);
    phone1->setText(current->phone1);
    phone2->setText(current->phone2);
    fax->setText(current->fax);
    province->setText(current->province);
    district->setText(current->district);
    ssk->setText(current->ssk);
    isDefault->setChecked(current->isDefault);
}

::rules::Company CompanyPage::entered() const {
    ::rules::Company c{
        0,           nameChoice->currentText(), address->text(),  phone1->text(), phone2->text(),
        fax->text(), province->text(),          district->text(), ssk->text()};
    c.isDefault = isDefault->isChecked();
    return c;
}

bool CompanyPage::checkName(const std::optional<QString>& exceptName) {
    if (nameChoice->currentText().trimmed().isEmpty())
        return refuse(this, nameChoice, "Eksik Alan Adı",
                      "Firma adı alanını boş bırakamazsınız..!");
    if (::rules::Companies(dm).nameTaken(nameChoice->currentText(), exceptName))
        return refuse(this, nameChoice, "Alan Adı Çakışması",
                      "Girmiş olduğunuz firma adı kayıtlı. Lütfen firma adını değiştirin..!");
    return true;
}

void CompanyPage::saveClick() {
    if (!checkName(std::nullopt))
        return;
    ::rules::Companies(dm).add(entered());
    reread();
}

void CompanyPage::changeClick() {
    if (!current || !checkName(current->name))
        return;
    ::rules::Companies(dm).change(current->name, entered());
    reread();
}

// ---- Payroll fields ----

namespace {

const std::pair<const char*, const char*> kKinds[] = {
    {"Normal Çalışma (N)", "N"}, {"Fazla Mesai (M)", "M"}, {"Bilgi (B)", "B"}};

const char* const kDeleteFieldQuestion =
    "Seçili olan bordro tanımlamasını silmek üzeresiniz. Bu işlem silinecek olan bordro alanının "
    "tutmuş olduğu tüm bilgilerin silinmesine yol açacaktır. Bunun için \" Aylık Puantaj \" "
    "işlemini yeniden yapmanız gerekecek, aksi halde puantaj sonuçlarının yanlış görünmesine yol "
    "açacaktır.Silme işlemine devam etmek istiyor musunuz ?";

} // namespace

PayrollFieldPage::PayrollFieldPage(TDmod& dm, QWidget* parent) : QWidget(parent), store(dm) {
    grid = MakeGrid(this, "liste", {"Bordro Alanının Adı"});
    nameBox = textBox(this, "adBox", 30);
    shortName = textBox(this, "kisaAdBox", 7);
    surcharge = MakeNumberBox(this, "katsayiBox", 3);
    codeLabel = new QLabel(this);
    codeLabel->setObjectName("alanKodu");
    kind = new QComboBox(this);
    kind->setObjectName("alanTuru");
    for (const auto& [caption, letter] : kKinds)
        kind->addItem(caption, letter);
    workArea = new QComboBox(this);
    workArea->setObjectName("alan");
    workArea->setEditable(true);
    workArea->addItems({WorkAreaName(1), WorkAreaName(2)});
    editor = new ListEditor(this, grid);
    editor->deleteAllButton()->hide();
    editor->onStartEntry = [this] {
        nameBox->clear();
        shortName->clear();
        nameBox->setFocus();
    };
    editor->onCancel = [this] { showCurrent(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] { deleteClick(); };
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { showCurrent(); });

    auto* fields = new QFormLayout;
    fields->addRow("Alan Kodu", codeLabel);
    fields->addRow("Alan Adı", nameBox);
    fields->addRow("Kısa Adı", shortName);
    fields->addRow("Alan Türü", kind);
    fields->addRow("Katsayı", surcharge);
    fields->addRow("Alan", workArea);
    pageLayout(this, fields, grid, editor);
}

void PayrollFieldPage::reread() {
    fields = store.list();
    ShowGridRows(grid, fields, [](const auto& f) { return QStringList{f.name}; });
    showCurrent();
}

void PayrollFieldPage::showCurrent() {
    const int row = grid->currentRow();
    const bool hasRow = row >= 0 && row < int(fields.size());
    editor->showBrowse(hasRow);
    if (!hasRow)
        return;
    const ::rules::PayrollField& f = fields[row];
    codeLabel->setText(QString::number(f.code));
    nameBox->setText(f.name);
    shortName->setText(f.shortName);
    surcharge->setText(QString::number(f.surcharge));
    workArea->setCurrentText(WorkAreaName(f.workArea));
    const int k = kind->findData(f.kind);
    if (k >= 0)
        kind->setCurrentIndex(k);
}

::rules::PayrollField PayrollFieldPage::entered() const {
    return {codeLabel->text().toInt(), nameBox->text(),
            shortName->text(),         kind->currentData().toString(),
            NumberOf(surcharge),       WorkAreaCode(workArea->currentText())};
}

void PayrollFieldPage::saveClick() {
    if (nameBox->text().trimmed().isEmpty())
        return void(refuse(this, nameBox, "Eksik Alan Bilgisi",
                           "Bordro alan adını boş bırakamazasınız......"));
    if (store.nameTaken(nameBox->text()))
        return void(refuse(this, nameBox, "Alan Adı Çakışması",
                           "Girmiş olduğunuz bordro alanı tanımlı. Lütfen alan adını değiştirin"));
    store.create(entered());
    reread();
}

void PayrollFieldPage::changeClick() {
    const int row = grid->currentRow();
    if (row < 0)
        return void(refuse(this, nullptr, "Ekasik Alan Bilgisi",
                           "Değiştirilmesi için kayıt bulunamadı...."));
    if (nameBox->text().trimmed().isEmpty())
        return void(refuse(this, nameBox, "Eksik Alan Bilgisi",
                           "Bordro alan adını boş bırakamazasınız..!"));
    if (store.nameTaken(nameBox->text(), fields[row].name))
        return void(refuse(this, nameBox, "Alan Adı Çakışması",
                           "Girmiş olduğunuz bordro alanı tanımlı. Lütfen alan adını değiştirin"));
    ::rules::PayrollField f = entered();
    f.code = fields[row].code;
    store.change(f);
    reread();
    grid->selectRow(row);
}

void PayrollFieldPage::deleteClick() {
    const int row = grid->currentRow();
    if (row < 0 || !AskYesNo(this, "Uyarı", kDeleteFieldQuestion))
        return;
    store.remove(fields[row].code);
    reread();
}

} // namespace ui::rules

// ---- The window ----

Ttanimlamalarf::Ttanimlamalarf(TDmod& dm, const QString& page, QWidget* parent) : QDialog(parent) {
    using ::rules::SimpleList;
    using namespace ui::rules;
    setObjectName("Ttanimlamalarf");
    setWindowTitle("Çalışma Sistemleri");
    pages = new QTabWidget(this);
    pages->setObjectName("sayfalar");
    pages->addTab(new SimpleListPage(dm, SimpleList::Bolum, "Bölüm Adı", "bölüm"), "Bölümler");
    pages->addTab(new SimpleListPage(dm, SimpleList::Servis, "Servis Adı", "servis"), "Servisler");
    pages->addTab(new SimpleListPage(dm, SimpleList::Gorev, "Görev Adı", "görev"), "Görevler");
    pages->addTab(new SimpleListPage(dm, SimpleList::Durum, "Durum Adı", "durum"), "Durum");
    pages->addTab(new CompanyPage(dm), "Firma");
    pages->addTab(new PayrollFieldPage(dm), "Bordro");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    ui::MoveFocusOnEnter(this);
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == page)
            pages->setCurrentIndex(i);
    connect(pages, &QTabWidget::currentChanged, this, [this](int i) { pageShown(i); });
    pageShown(pages->currentIndex());
}

void Ttanimlamalarf::pageShown(int index) {
    QWidget* page = pages->widget(index);
    ui::Guarded(this, [page] {
        if (auto* p = qobject_cast<ui::rules::SimpleListPage*>(page))
            p->reread();
        else if (auto* p = qobject_cast<ui::rules::CompanyPage*>(page))
            p->reread();
        else if (auto* p = qobject_cast<ui::rules::PayrollFieldPage*>(page))
            p->reread();
    });
}
