#include "ui/terminals/Tsaatayarf.h"

#include "ui/ListEditor.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using terminals::FieldSpan;
using terminals::TerminalType;

namespace {

const char* const kFieldCaptions[8] = {"Personel Kart Numarası",    "Yıl",  "Ay",     "Gün",
                                       "Basılan Tuş (Giriş/Çıkış)", "Saat", "Dakika", "Saat Kodu"};

std::array<FieldSpan*, 8> fieldsOf(TerminalType& t) {
    return {&t.card, &t.year, &t.month, &t.day, &t.key, &t.hour, &t.minute, &t.terminal};
}

QLineEdit* smallBox(QWidget* parent, const QString& name, int length) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setMaximumWidth(50);
    if (length == 2)
        box->setValidator(new QIntValidator(0, 99, box));
    return box;
}

} // namespace

Tsaatayarf::Tsaatayarf(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm), types(dm) {
    setObjectName("Tsaatayarf");
    setWindowTitle("Terminal Aktarım Ayarları");
    buildControls();
    ui::MoveFocusOnEnter(this);
    ui::Guarded(this, [this] { refresh(); });
}

void Tsaatayarf::buildControls() {
    typeList = new QComboBox(this);
    typeList->setObjectName("saatTipi");
    typeList->setEditable(true);
    typeList->lineEdit()->setMaxLength(10);
    typeList->setInsertPolicy(QComboBox::NoInsert);
    connect(typeList, &QComboBox::activated, this,
            [this] { ui::Guarded(this, [this] { loadNamed(typeList->currentText()); }); });
    defaultBox = new QCheckBox("Varsayılan", this);
    defaultBox->setObjectName("varsayilan");

    // The type list stays usable while entering: the new name is typed into it.
    editor = new ui::ListEditor(this, nullptr);
    editor->onStartEntry = [this] { startEntry(); };
    editor->onCancel = [this] { refresh(); };
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] { deleteClick(); };
    editor->onDeleteAll = [this] { deleteAllClick(); };

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Saat Tipi", this));
    top->addWidget(typeList, 1);
    top->addWidget(defaultBox);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildLayoutBoxes());
    middle->addWidget(buildKeyBoxes(), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(buildPaths());
    layout->addLayout(editor->buttonRow());
}

QWidget* Tsaatayarf::buildLayoutBoxes() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Başlangıç Karekteri", box), 0, 1);
    grid->addWidget(new QLabel("Kaç Tane", box), 0, 2);
    for (int i = 0; i < 8; ++i) {
        spans[size_t(2 * i)] = smallBox(box, QStringLiteral("baslangic%1").arg(i), 2);
        spans[size_t(2 * i + 1)] = smallBox(box, QStringLiteral("uzunluk%1").arg(i), 2);
        grid->addWidget(new QLabel(kFieldCaptions[i], box), i + 1, 0);
        grid->addWidget(spans[size_t(2 * i)], i + 1, 1);
        grid->addWidget(spans[size_t(2 * i + 1)], i + 1, 2);
    }
    return box;
}

QWidget* Tsaatayarf::buildKeyBoxes() {
    auto* box = new QGroupBox("Giriş Çıkış Tuşları", this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Giriş", box), 0, 0);
    grid->addWidget(new QLabel("Çıkış", box), 0, 1);
    for (int i = 0; i < 4; ++i) {
        entryKeys[size_t(i)] = smallBox(box, QStringLiteral("giris%1").arg(i), 1);
        exitKeys[size_t(i)] = smallBox(box, QStringLiteral("cikis%1").arg(i), 1);
        grid->addWidget(entryKeys[size_t(i)], i + 1, 0);
        grid->addWidget(exitKeys[size_t(i)], i + 1, 1);
    }
    return box;
}

QWidget* Tsaatayarf::buildPaths() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    programPath = new QLineEdit(box);
    programPath->setObjectName("programYolu");
    transactionFile = new QLineEdit(box);
    transactionFile->setObjectName("aktarimDosyasi");
    const std::tuple<const char*, QLineEdit*, const char*> rows[] = {
        {"Programın Yolu", programPath, "Çalıştırılabilir Dosyalar (*.exe *.com *.bat)"},
        {"Aktarım Dosyası", transactionFile, "Terminal Aktarım Dosyaları (*.txt *.hst)"}};
    int row = 0;
    for (const auto& [caption, edit, filter] : rows) {
        edit->setMaxLength(75);
        auto* browse = new QPushButton("...", box);
        browse->setAutoDefault(false);
        // Copy-initialised: clang before 16 cannot capture a structured binding by name.
        connect(browse, &QPushButton::clicked, this, [this, edit = edit, filter = filter] {
            const QString file =
                QFileDialog::getOpenFileName(this, QString(), edit->text(), filter);
            if (!file.isEmpty())
                edit->setText(file);
        });
        grid->addWidget(new QLabel(caption, box), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row++, 2);
    }
    return box;
}

void Tsaatayarf::refresh(const QString& shown) {
    const bool any = types.count() > 0;
    editor->showBrowse(any);
    typeList->clear();
    if (!any)
        return;
    typeList->addItems(types.names());
    if (const int saved = typeList->findText(shown); !shown.isEmpty() && saved >= 0)
        typeList->setCurrentIndex(saved);
    else if (const auto preferred = types.defaultType())
        typeList->setCurrentText(preferred->name);
    loadNamed(typeList->currentText());
}

void Tsaatayarf::loadNamed(const QString& name) {
    if (const auto type = types.load(name)) {
        showType(*type);
        currentName = type->name;
    }
}

void Tsaatayarf::showType(const TerminalType& shown) {
    TerminalType t = shown;
    const auto fields = fieldsOf(t);
    for (size_t i = 0; i < fields.size(); ++i) {
        spans[2 * i]->setText(QString::number(fields[i]->start));
        spans[2 * i + 1]->setText(QString::number(fields[i]->length));
    }
    for (size_t i = 0; i < 4; ++i) {
        entryKeys[i]->setText(t.entryKeys[i]);
        exitKeys[i]->setText(t.exitKeys[i]);
    }
    defaultBox->setChecked(t.isDefault);
    programPath->setText(t.programPath);
    transactionFile->setText(t.transactionFile);
}

bool Tsaatayarf::readType(TerminalType& t) {
    t.name = typeList->currentText().trimmed();
    t.isDefault = defaultBox->isChecked();
    const auto fields = fieldsOf(t);
    for (size_t i = 0; i < spans.size(); ++i) {
        bool ok = false;
        const int v = spans[i]->text().trimmed().toInt(&ok);
        if (!ok) {
            ui::ShowError(this, "Hata", "'" + spans[i]->text() + "' geçerli bir tam sayı değil.");
            spans[i]->setFocus();
            return false;
        }
        (i % 2 == 0 ? fields[i / 2]->start : fields[i / 2]->length) = v;
    }
    for (size_t i = 0; i < 4; ++i) {
        t.entryKeys[i] = entryKeys[i]->text();
        t.exitKeys[i] = exitKeys[i]->text();
    }
    t.programPath = programPath->text();
    t.transactionFile = transactionFile->text();
    return true;
}

bool Tsaatayarf::checkName(const QString& name, const QString& except) {
    if (name.isEmpty()) {
        ui::ShowError(this, "Eksik Alan Bilgisi",
                      "Saat tipi kısmını boş bırakamazsının. Lütfen bir saat tipi giriniz");
    } else if (types.nameTaken(name, except)) {
        ui::ShowError(this, "Alan Adı Çakışması",
                      "Girmiş olduğunuz saat tipi zaten var. Lütfen saat tipini değiştirin...");
    } else {
        return true;
    }
    typeList->setFocus();
    return false;
}

void Tsaatayarf::startEntry() {
    // The minute boxes and the paths keep what they hold, even when it is no number.
    const QString minuteStart = spans[12]->text();
    const QString minuteLength = spans[13]->text();
    TerminalType base;
    base.programPath = programPath->text();
    base.transactionFile = transactionFile->text();
    showType(terminals::PresetTerminalType(base));
    spans[12]->setText(minuteStart);
    spans[13]->setText(minuteLength);
    typeList->setCurrentIndex(-1);
    typeList->setCurrentText(QString());
    typeList->setFocus();
}

void Tsaatayarf::saveClick() {
    TerminalType t;
    if (!checkName(typeList->currentText().trimmed(), QString()) || !readType(t))
        return;
    types.add(t);
    refresh(t.name); // the saved type stays in view
}

void Tsaatayarf::changeClick() {
    TerminalType t;
    if (!checkName(typeList->currentText().trimmed(), currentName) || !readType(t))
        return;
    types.change(currentName, t);
    refresh(t.name);
}

void Tsaatayarf::deleteClick() {
    if (!ui::AskYesNo(this, "Uyarı",
                      "Seçili olan saat ayarlarını silmek istediğinizden emin misiniz ? "))
        return;
    types.remove(typeList->currentText());
    refresh();
}

void Tsaatayarf::deleteAllClick() {
    if (!ui::AskYesNo(this, "Uyarı", "Tüm saat kayıtlarını silmek istediğinizden emin misiniz ? "))
        return;
    types.removeAll();
    refresh();
}
