#include "gatrova/ui/TfrmTermAyar.h"

#include "gatrova/ui/Widgets.h"
#include "ui/Messages.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

using namespace gatrova;

namespace {

// Cells of the position grid take digits only.
class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), edit));
        return edit;
    }
};

QLineEdit* lineEdit(QWidget* parent, const char* objectName, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    return e;
}

QString cellText(QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    const QString text = item ? item->text().trimmed() : QString();
    return text.isEmpty() ? "0" : text;
}

QWidget* withChooser(QWidget* parent, QLineEdit* edit, const QString& filter) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* choose = new QPushButton("...", box);
    row->addWidget(edit, 1);
    row->addWidget(choose);
    QObject::connect(choose, &QPushButton::clicked, box, [=] {
        const QString file = QFileDialog::getOpenFileName(box, QString(), edit->text(), filter);
        if (!file.isEmpty())
            edit->setText(file);
    });
    return box;
}

} // namespace

TfrmTermAyar::TfrmTermAyar(TDmod& dm, QWidget* parent) : QDialog(parent), store(dm) {
    setWindowTitle("Terminal Aktarım Ayarları");
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    list = gatrova_ui::Grid(
        this, {"Terminal Adı",   "Kart No Baş.",   "Kart No Adet", "Yıl Baş.",   "Yıl Adet",
               "Ay Baş.",        "Ay Adet",        "Gün Baş.",     "Gün Adet",   "Saat Baş.",
               "Saat Adet",      "Dak. Baş.",      "Dak. Adet",    "Tuş Baş.",   "Tuş Adet",
               "Term. Kod Baş.", "Term. Kod Adet", "Giriş Tuşu",   "Çıkış Tuşu", "Terminal Dosyası",
               "Aktarım Dosyası"},
        "list");
    layout->addWidget(list, 1);

    auto* body = new QHBoxLayout;
    auto* form = new QFormLayout;
    name = lineEdit(this, "name", 15);
    program = lineEdit(this, "program", 50);
    transferFile = lineEdit(this, "transferFile", 50);
    entryKey = lineEdit(this, "entryKey", 2);
    exitKey = lineEdit(this, "exitKey", 2);
    tolerance = new QSpinBox(this);
    tolerance->setObjectName("tolerance");
    tolerance->setRange(0, 86400);
    tolerance->setSuffix(" Saniye");
    form->addRow("Terminal Adı", name);
    form->addRow(
        "Terminal Dosyası",
        withChooser(this, program, "Çalışabilir Dosyalar (*.exe;*.bat;*.com);;Tüm Dosyalar (*)"));
    form->addRow(
        "Aktarım Dosyası",
        withChooser(this, transferFile, "Terminal Aktarım Dosyaları (*.txt);;Tüm Dosyalar (*)"));
    form->addRow("Giriş Tuşu", entryKey);
    form->addRow("Çıkış Tuşu", exitKey);
    form->addRow("Tolerans", tolerance);
    body->addLayout(form, 1);

    fields = new QTableWidget(kLayoutFieldCount, 2, this);
    fields->setObjectName("fields");
    fields->setHorizontalHeaderLabels({"Başlangıç", "Adet"});
    QStringList rows;
    for (const QString& caption : LayoutFieldCaptions())
        rows << caption;
    fields->setVerticalHeaderLabels(rows);
    fields->setItemDelegate(new DigitsDelegate(fields));
    body->addWidget(fields, 1);
    layout->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    newButton = new QPushButton("Y&eni", this);
    saveButton = new QPushButton("K&aydet", this);
    changeButton = new QPushButton("&Değistir", this);
    removeButton = new QPushButton("&Sil", this);
    removeAllButton = new QPushButton("&Tümünü Sil", this);
    for (QPushButton* b : {newButton, saveButton, changeButton, removeButton, removeAllButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(newButton, &QPushButton::clicked, this, [this] { newOrCancel(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(changeButton, &QPushButton::clicked, this, [this] { change(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
    connect(removeAllButton, &QPushButton::clicked, this, [this] { removeAll(); });
    connect(list, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    reload();
}

void TfrmTermAyar::reload() {
    ui::Guarded(this, [this] { layouts = store.list(); });
    gatrova_ui::FillGrid(list, int(layouts.size()), [this](int r) {
        const TerminalLayout& l = layouts[size_t(r)];
        QStringList cells = {l.name};
        for (int i = 0; i < kLayoutFieldCount; ++i)
            if (i != Second) // the list has no columns for the seconds
                cells << l.fields[size_t(i)].start << l.fields[size_t(i)].count;
        cells << l.entryKey << l.exitKey << l.program << l.transferFile;
        return cells;
    });
    editing = false;
    setEditing(false);
    showCurrent();
}

const TerminalLayout* TfrmTermAyar::current() const {
    const int r = list->currentRow();
    return r >= 0 && r < int(layouts.size()) ? &layouts[size_t(r)] : nullptr;
}

void TfrmTermAyar::showCurrent() {
    const TerminalLayout* l = current();
    if (!l) {
        clearEdits();
        return;
    }
    name->setText(l->name);
    program->setText(l->program);
    transferFile->setText(l->transferFile);
    entryKey->setText(l->entryKey);
    exitKey->setText(l->exitKey);
    tolerance->setValue(l->tolerance);
    for (int i = 0; i < kLayoutFieldCount; ++i) {
        fields->setItem(i, 0, new QTableWidgetItem(l->fields[size_t(i)].start));
        fields->setItem(i, 1, new QTableWidgetItem(l->fields[size_t(i)].count));
    }
}

void TfrmTermAyar::clearEdits() {
    for (QLineEdit* e : {name, program, transferFile, entryKey, exitKey})
        e->clear();
    tolerance->setValue(0);
}

void TfrmTermAyar::setEditing(bool on) {
    const bool any = !layouts.empty();
    newButton->setText(on ? "İ&ptal" : "Y&eni");
    saveButton->setEnabled(on);
    list->setEnabled(!on && any);
    for (QPushButton* b : {changeButton, removeButton, removeAllButton})
        b->setEnabled(!on && any);
}

void TfrmTermAyar::newOrCancel() {
    if (editing) {
        reload();
        return;
    }
    editing = true;
    clearEdits();
    for (int i = 0; i < TerminalCode; ++i) { // the terminal code row keeps its values
        fields->setItem(i, 0, new QTableWidgetItem("1"));
        fields->setItem(i, 1, new QTableWidgetItem("1"));
    }
    name->setFocus();
    setEditing(true);
}

TerminalLayout TfrmTermAyar::layoutFromEdits() const {
    TerminalLayout l;
    l.name = name->text();
    l.program = program->text();
    l.transferFile = transferFile->text();
    l.entryKey = entryKey->text();
    l.exitKey = exitKey->text();
    l.tolerance = tolerance->value();
    for (int i = 0; i < kLayoutFieldCount; ++i)
        l.fields[size_t(i)] = {cellText(fields, i, 0), cellText(fields, i, 1)};
    return l;
}

bool TfrmTermAyar::checkName() {
    const QString fault = CheckLayout(layoutFromEdits());
    if (fault.isEmpty())
        return true;
    ui::ShowError(this, "Eksik Alan Bilgisi", fault);
    name->setFocus();
    return false;
}

void TfrmTermAyar::save() {
    if (!checkName())
        return;
    if (ui::Guarded(this, [this] { store.insert(layoutFromEdits()); }))
        reload();
}

void TfrmTermAyar::change() {
    const TerminalLayout* l = current();
    if (!l || !checkName())
        return;
    TerminalLayout changed = layoutFromEdits();
    changed.id = l->id;
    if (ui::Guarded(this, [&] { store.update(changed); }))
        reload();
}

void TfrmTermAyar::remove() {
    const TerminalLayout* l = current();
    if (!l || !ui::AskYesNo(this, "Uyarı",
                            "Seçili terminal tanımlamasını silmek istediğinizden emin misiniz?"))
        return;
    const int id = l->id;
    ui::Guarded(this, [&] { store.remove(id); });
    reload();
}

void TfrmTermAyar::removeAll() {
    if (!ui::AskYesNo(this, "Uyarı",
                      "Tüm terminal tanımlamalarını silmek istediğinizden emin misiniz?"))
        return;
    ui::Guarded(this, [&] { store.removeAll(); });
    reload();
}
