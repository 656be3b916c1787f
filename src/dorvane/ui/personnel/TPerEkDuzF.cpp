#include "ui/personnel/TPerEkDuzF.h"

#include "personnel/CodeLists.h"
#include "ui/Controls.h"
#include "ui/MaskedInput.h"
#include "ui/Messages.h"
#include "ui/ScreenFit.h"
#include "ui/personnel/PersonnelWidgets.h"
#include "ui/personnel/TIlIlcekodF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using personnel::PersonValues;

namespace {

enum class Kind { Card, Text, Name, Code, Date, OptionalDate, Money, Count, Choice, Mask, Place };

// Marks the inputs that hold amounts.
const char* const kMoneyProperty = "money";
// The input mask of a masked input, which a stored value that does not fit it goes without.
const char* const kMaskProperty = "mask";

// Shows a stored text; one that the box's mask would change is shown as it is, unmasked.
void showText(QLineEdit* line, const QString& text) {
    const QString mask = line->property(kMaskProperty).toString();
    line->setInputMask(mask);
    line->setText(text);
    if (!mask.isEmpty() && ui::MaskedText(line) != text) {
        line->setInputMask({});
        line->setText(text);
    }
}

} // namespace

struct TPerEkDuzF::Input {
    QString column;
    QString caption;
    Kind kind;
    int page = 0;
    int maxLength = 0;
    QStringList items = {}; // Choice: the items; Mask: the mask
    int code = 0;           // Code: the CodeList
};

TPerEkDuzF::TPerEkDuzF(Session& session, std::function<QString(const QString&)> nextCard,
                       QWidget* parent)
    : QDialog(parent), session(session), nextCard(std::move(nextCard)) {
    setWindowTitle("Personel Bilgi Girişi");
    buildInputs();
}

void TPerEkDuzF::buildInputs() {
    const Input all[] = {
        {"PKNO", "Kart Numarası", Kind::Card, 0, 5},
        {"AD", "Adı", Kind::Name, 0, 15},
        {"SOYAD", "Soyadı", Kind::Name, 0, 20},
        {"SICILNO", "Sicil No", Kind::Text, 0, 20},
        {"GRUP", "Grubu", Kind::Code, 0, 0, {}, int(personnel::CodeList::Group)},
        {"BOLUM", "Bölümü", Kind::Code, 0, 0, {}, int(personnel::CodeList::Department)},
        {"SERVIS", "Servisi", Kind::Code, 0, 0, {}, int(personnel::CodeList::Service)},
        {"SIRKET", "Şirketi", Kind::Code, 0, 0, {}, int(personnel::CodeList::Company)},
        {"DURUM", "Durumu", Kind::Code, 0, 0, {}, int(personnel::CodeList::Status)},
        {"GOREV", "Görevi", Kind::Code, 0, 0, {}, int(personnel::CodeList::Duty)},
        {"IGTARIH", "İşe Giriş Tarihi", Kind::Date, 0},
        {"ICTARIH", "İşten Ayrılma Tarihi", Kind::OptionalDate, 0},
        {"ICIKSEBEB", "İşten Ayrılma Nedeni", Kind::Text, 0, 40},
        {"MAAS", "Maaşı", Kind::Money, 0},
        {"NSUCRET", "Normal Saat Ücreti", Kind::Money, 0},
        {"MSUCRET", "Mesai Saat Ücreti", Kind::Money, 0},
        {"EMAAS", "Eski Maaşı", Kind::Money, 0},
        {"GYUCRET", "Günlük Yol Parası", Kind::Money, 0},
        {"GYEMUCRET", "Yemek Parası", Kind::Money, 0},
        {"KULIZIN", "Kullandığı İzin", Kind::Count, 0, 3},
        {"SSKNO", "SSK No", Kind::Text, 0, 30},
        {"UKNO", "Ulusal Kimlik Numarası", Kind::Mask, 0, 0, {"99999999999"}},
        {"VKNO", "Vergi Kimlik Numarası", Kind::Mask, 0, 0, {"9999999999"}},
        {"BHNO", "Banka Hesap No", Kind::Text, 0, 30},
        {"DTARIH", "Doğum Tarihi", Kind::Date, 1},
        {"DYER", "Doğum Yeri", Kind::Place, 1, 20},
        {"IL", "Nüfusa Kayıtlı Olduğu İl", Kind::Place, 1, 20},
        {"ILCE", "İlçe", Kind::Place, 1, 20},
        {"CILTNO", "Cilt No", Kind::Text, 1, 7},
        {"KSIRANO", "Kütük Sıra No", Kind::Text, 1, 5},
        {"SAYFANO", "Sayfa No", Kind::Text, 1, 5},
        {"KAYITNO", "Kayıt No", Kind::Text, 1, 5},
        {"NCVTAR", "N. C. Verildiği Tarih", Kind::OptionalDate, 1},
        {"NCVNED", "N. C. Veriliş Nedeni", Kind::Text, 1, 10},
        {"VYER", "N. C. Verildiği Yer", Kind::Place, 1, 20},
        {"BABAAD", "Baba Adı", Kind::Text, 1, 15},
        {"ANAAD", "Ana Adı", Kind::Text, 1, 15},
        {"CINSIYET", "Cinsiyeti", Kind::Choice, 1, 0, {"E", "K"}},
        {"MEDHAL", "Medeni Hali", Kind::Choice, 1, 0, {"Evli", "Bekar", "Dul"}},
        {"ASDURUM", "Askerlik Durumu", Kind::Choice, 1, 0, {"Yaptı", "Tecilli", "Muaf"}},
        {"CCKSAY", "Çocuk Sayısı", Kind::Count, 1, 3},
        {"KGB",
         "Kan Grubu",
         Kind::Choice,
         2,
         0,
         {"0 Rh(+)", "0 Rh(-)", "A Rh(+)", "A Rh(-)", "B Rh(+)", "B Rh(-)", "AB Rh(+)",
          "AB Rh(-)"}},
        {"UYRUK", "Uyruğu", Kind::Choice, 2, 0, {"T.C", "K.K.T.C", "Diğer"}},
        {"EGTDURUM",
         "Eğitim Durumu",
         Kind::Choice,
         2,
         0,
         {"İlkÖğretim", "Lise", "Önlisans", "Lisans", "Y. Lisans", "Okuyor", "Yok"}},
        {"YDIL",
         "Yabancı Dil",
         Kind::Choice,
         2,
         0,
         {"İngilizce", "Almanca", "Fransızca", "Diğer", "Yok"}},
        {"UALAN", "Uzmanlık Alanı", Kind::Text, 2, 10},
        {"ESINIF", "Ehliyetinin Sınıfı", Kind::Text, 2, 1},
        {"EVILILCE", "Ehliyetin Verildiği İl / İlçe", Kind::Text, 2, 35},
        {"EBELGENO", "Ehliyet Belge No", Kind::Text, 2, 20},
        {"EVTAR", "Ehliyetin Verildiği Tarih", Kind::OptionalDate, 2},
        {"EKC", "Varsa Kullandığı Cihaz", Kind::Text, 2, 10},
        {"AYNO", "Ayakkabı Numarası", Kind::Mask, 2, 0, {"99"}},
        {"ELBNO", "Elbise Beden Numarası", Kind::Mask, 2, 0, {"99"}},
        {"EVTEL", "Ev Telefonu", Kind::Mask, 2, 0, {"(999)999 99 99"}},
        {"GSM", "Cep Telefonu", Kind::Mask, 2, 0, {"(999)999 99 99"}},
        {"ADRES", "Adres", Kind::Text, 2, 75},
    };

    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    QFormLayout* forms[3];
    const char* pageNames[] = {"Genel Bilgiler", "Nüfus Bilgileri", "Diğer Bilgiler"};
    // Each page scrolls, so that the form fits a small screen with its buttons in view.
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget(tabs);
        forms[i] = new QFormLayout(page);
        tabs->addTab(ui::ScrollingPage(page), pageNames[i]);
    }
    for (const Input& in : all) {
        QWidget* page = forms[in.page]->parentWidget();
        auto* label = new QLabel(in.caption, page);
        if (QStringList({"PKNO", "AD", "GRUP", "BOLUM"}).contains(in.column))
            label->setStyleSheet("color: blue");
        forms[in.page]->addRow(label, addInput(in, page));
    }
    forms[0]->addRow(new QLabel("Mavi renkli alanların doldurulması zorunludur.", this));

    photo = new QLabel(this);
    photo->setFixedSize(120, 150);
    photo->setFrameShape(QFrame::Box);
    auto* choosePhotoButton = new QPushButton("Resim Seç", this);
    auto* clearPhotoButton = new QPushButton("Resmi Temizle", this);
    forms[0]->addRow(photo);
    forms[0]->addRow(choosePhotoButton, clearPhotoButton);
    connect(choosePhotoButton, &QPushButton::clicked, this, [this] { choosePhoto(); });
    connect(clearPhotoButton, &QPushButton::clicked, this, [this] { clearPhoto(); });
    layout->addWidget(tabs);

    serial = new QCheckBox("Seri Şekilde Kayıt Gireceğim", this);
    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton("K&aydet", this);
    auto* clear = new QPushButton("T&emizle", this);
    auto* cancel = new QPushButton("İp&tal", this);
    buttons->addWidget(serial);
    buttons->addStretch();
    for (QPushButton* b : {saveButton, clear, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this,
            [this] { ui::Guarded(this, [this] { save(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { clearInputs(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TPerEkDuzF::addInput(const Input& in, QWidget* page) {
    QWidget* widget = nullptr;
    switch (in.kind) {
    case Kind::Card: {
        auto* e = new QLineEdit(page);
        e->setMaxLength(5);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), e));
        widget = e;
        break;
    }
    case Kind::Text:
    case Kind::Name:
    case Kind::Place: {
        auto* e = new QLineEdit(page);
        e->setMaxLength(in.maxLength);
        if (in.kind == Kind::Name)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
                const int cursor = e->cursorPosition();
                e->setText(personnel::CapitalizedName(text));
                e->setCursorPosition(cursor);
            });
        widget = e;
        break;
    }
    case Kind::Money: {
        auto* e = new QLineEdit(page);
        e->setProperty(kMoneyProperty, true);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]{0,12}([.,][0-9]*)*"), e));
        e->setReadOnly(in.column == "NSUCRET");
        if (in.column == "MAAS")
            connect(e, &QLineEdit::editingFinished, this, [this] { deriveHourlyWage(); });
        widget = e;
        break;
    }
    case Kind::Count: {
        auto* e = new QLineEdit(page);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), e));
        widget = e;
        break;
    }
    case Kind::Mask: {
        QLineEdit* e = ui::MaskedBox(page, in.items.first());
        e->setProperty(kMaskProperty, in.items.first());
        widget = e;
        break;
    }
    case Kind::Code:
        widget =
            new personnel_ui::CodeListBox(session.database(), personnel::CodeList(in.code), page);
        break;
    case Kind::Choice: {
        auto* c = new QComboBox(page);
        c->addItem(QString());
        c->addItems(in.items);
        widget = c;
        break;
    }
    case Kind::Date:
    case Kind::OptionalDate:
        widget = ui::DateBox(page);
        break;
    }
    widget->setObjectName(in.column);
    inputs[in.column] = widget;

    if (in.kind == Kind::OptionalDate || in.kind == Kind::Place) {
        auto* box = new QWidget(page);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        if (in.kind == Kind::OptionalDate) {
            auto* tick = new QCheckBox(box);
            dateTicks[in.column] = tick;
            connect(tick, &QCheckBox::toggled, widget, &QWidget::setEnabled);
            row->addWidget(tick);
        }
        row->addWidget(widget, 1);
        if (in.kind == Kind::Place) {
            auto* pick = new QToolButton(box);
            pick->setText("...");
            const QString column = in.column;
            connect(pick, &QToolButton::clicked, this, [this, column] { pickPlace(column); });
            row->addWidget(pick);
        }
        return box;
    }
    return widget;
}

void TPerEkDuzF::pickPlace(const QString& column) {
    ui::Guarded(this, [&] {
        using Scope = TIlIlcekodF::Scope;
        const Scope scope = column == "IL"     ? Scope::Provinces
                            : column == "ILCE" ? Scope::DistrictsOf
                                               : Scope::Any;
        const QString province = qobject_cast<QLineEdit*>(inputs["IL"])->text();
        const QString name = TIlIlcekodF::pick(session.database(), scope, province, this);
        if (!name.isEmpty())
            qobject_cast<QLineEdit*>(inputs[column])->setText(name);
    });
}

void TPerEkDuzF::clearInputs() {
    showRecord({{"IGTARIH", QDate::currentDate()}, {"DTARIH", QDate::currentDate()}});
    photo->clear();
    photoChange = {};
    inputs["PKNO"]->setFocus();
}

void TPerEkDuzF::showRecord(const PersonValues& p) {
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        const QVariant v = p.value(it.key());
        if (auto* codes = dynamic_cast<personnel_ui::CodeListBox*>(it.value())) {
            codes->reload();
            codes->setName(personnel::NameByCode(session.database(),
                                                 personnel::CodeList(codes->codeList()), v));
        } else if (auto* choice = qobject_cast<QComboBox*>(it.value())) {
            const int i = choice->findText(v.toString(), Qt::MatchExactly);
            choice->setCurrentIndex(i < 0 ? 0 : i);
        } else if (auto* date = qobject_cast<QDateEdit*>(it.value())) {
            date->setDate(v.toDate().isValid() ? v.toDate() : QDate::currentDate());
            if (QCheckBox* tick = dateTicks.value(it.key())) {
                tick->setChecked(v.toDate().isValid());
                date->setEnabled(v.toDate().isValid());
            }
        } else if (auto* line = qobject_cast<QLineEdit*>(it.value())) {
            if (line->property(kMoneyProperty).toBool())
                line->setText(personnel_ui::MoneyText(v));
            else
                showText(line, v.toString());
        }
    }
    shown.clear();
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        shown[it.key()] = {p.value(it.key()), inputValue(it.key(), it.value())};
}

QVariant TPerEkDuzF::inputValue(const QString& column, QWidget* input) const {
    if (auto* codes = dynamic_cast<personnel_ui::CodeListBox*>(input)) {
        const auto code = personnel::CodeByName(
            session.database(), personnel::CodeList(codes->codeList()), codes->name());
        return code ? QVariant(*code) : QVariant();
    }
    if (auto* choice = qobject_cast<QComboBox*>(input))
        return choice->currentText();
    if (auto* date = qobject_cast<QDateEdit*>(input)) {
        const QCheckBox* tick = dateTicks.value(column);
        return (!tick || tick->isChecked()) ? QVariant(date->date()) : QVariant();
    }
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        if (line->property(kMoneyProperty).toBool())
            return personnel_ui::MoneyValue(line->text());
        return ui::MaskedText(line);
    }
    return {};
}

// An input that still reads as it did when the record was shown gives the stored value back
// unchanged: what a box shows is not always what was stored (a mask, an amount's format, a
// date box that cannot be empty, a code without a name).
PersonValues TPerEkDuzF::readInputs() {
    PersonValues p;
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        const QVariant now = inputValue(it.key(), it.value());
        const auto before = shown.constFind(it.key());
        p[it.key()] = before != shown.cend() && before->shown == now ? before->stored : now;
    }
    return p;
}

void TPerEkDuzF::deriveHourlyWage() {
    ui::Guarded(this, [this] {
        const double salary =
            personnel_ui::MoneyValue(qobject_cast<QLineEdit*>(inputs["MAAS"])->text());
        const auto* group = dynamic_cast<personnel_ui::CodeListBox*>(inputs["GRUP"]);
        const auto wage = personnel::DerivedHourlyWage(session.database(), salary, group->name());
        if (wage)
            qobject_cast<QLineEdit*>(inputs["NSUCRET"])->setText(personnel_ui::MoneyText(*wage));
    });
}

void TPerEkDuzF::choosePhoto() {
    const QString file =
        QFileDialog::getOpenFileName(this, "Resim Seç", {}, "Bit İşlem Resmi (*.bmp)");
    if (file.isEmpty())
        return;
    if (!personnel::PhotoSizeAccepted(QFileInfo(file).size())) {
        ui::ShowError(this, "Dosya Hatası",
                      "Seçmiş olduğunuz dosyanın boyutu çok büyük. Bu yüzden işlem iptal "
                      "edildi. Lütfen 512 KB 'dan büyük dosyaları seçmeyin..!");
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    photoChange = {personnel::PhotoChange::Replace, f.readAll()};
    QPixmap picture;
    picture.loadFromData(photoChange.bytes);
    photo->setPixmap(picture.scaled(photo->size(), Qt::KeepAspectRatio));
}

void TPerEkDuzF::clearPhoto() {
    photo->clear();
    photoChange = {personnel::PhotoChange::Clear, {}};
}

void TPerEkDuzF::startNew() {
    currentCard.clear();
    clearInputs();
}

void TPerEkDuzF::startEdit(const QString& card) {
    currentCard = card;
    personnel::PersonStore store(session);
    const PersonValues p = store.read(card);
    showRecord(p);
    QPixmap picture;
    picture.loadFromData(p.value("RESIM").toByteArray());
    photo->setPixmap(picture.scaled(photo->size(), Qt::KeepAspectRatio));
    photoChange = {};
}

QString TPerEkDuzF::cardNumber() const {
    return qobject_cast<QLineEdit*>(inputs["PKNO"])->text().trimmed();
}

void TPerEkDuzF::save() {
    personnel::PersonStore store(session);
    const PersonValues p = readInputs();
    const personnel::SaveCheck result = currentCard.isEmpty()
                                            ? store.add(p, photoChange)
                                            : store.change(currentCard, p, photoChange);
    if (result != personnel::SaveCheck::Passed) {
        const personnel::SaveCheckMessage m = personnel::DescribeSaveCheck(result);
        ui::ShowError(this, m.title, m.text);
        inputs[m.column]->setFocus();
        return;
    }
    if (!serial->isChecked()) {
        accept();
        return;
    }
    if (currentCard.isEmpty()) {
        clearInputs();
        return;
    }
    const QString next = nextCard(cardNumber());
    if (next.isEmpty())
        accept();
    else
        startEdit(next);
}
