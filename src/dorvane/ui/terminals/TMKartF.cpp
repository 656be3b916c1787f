#include "ui/terminals/TMKartF.h"

#include "common/Conversion.h"
#include "rules/CodeLookup.h"
#include "ui/ListEditor.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

using terminals::SpecialCard;
using terminals::SpecialCardProblem;

namespace {

enum { LeaveKind = 0, DepartmentKind = 1 };

QButtonGroup* radios(QWidget* parent, QBoxLayout* row, const QStringList& captions) {
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], parent);
        group->addButton(b, i);
        row->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return group;
}

QComboBox* choice(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumContentsLength(16);
    return box;
}

void choose(QComboBox* box, const QString& name) {
    box->setCurrentIndex(box->findText(name));
}

// Durations shown as hours:minutes; a stored 0 or less shows as 00:00.
QString durationText(int minutes) {
    return MinutesToHourText(std::max(0, minutes));
}

} // namespace

TMKartF::TMKartF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm), cards(dm) {
    setObjectName("TMKartF");
    setWindowTitle("Özel Kart Tanımları");
    list = ui::rules::MakeGrid(this, "kartListesi", {"Kart No", "Kart Türü"});
    list->setMinimumWidth(240);
    connect(list, &QTableWidget::itemSelectionChanged, this,
            [this] { ui::Guarded(this, [this] { showCurrent(); }); });
    editor = new ui::ListEditor(this, list);
    editor->saveButton()->setText("&Kaydet");
    editor->onStartEntry = [this] {
        editor->toggleButton()->setText("İ&ptal");
        cardBox->setFocus();
    };
    editor->onCancel = [] {}; // back to browse without reading anything again
    editor->onSave = [this] { saveClick(); };
    editor->onChange = [this] { changeClick(); };
    editor->onDelete = [this] { deleteClick(); };
    editor->onDeleteAll = [this] { deleteAllClick(); };

    cardBox = new QLineEdit(this);
    cardBox->setObjectName("kartNo");
    cardBox->setMaxLength(5);
    cardBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), cardBox));
    toleranceBox = ui::rules::MakeDurationBox(this, "gecisToleransi");
    auto* top = new QFormLayout;
    top->addRow("Kart No", cardBox);
    top->addRow("GeçişToleransı", toleranceBox);

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(buildKind());
    right->addWidget(buildLeaveGroup());
    right->addWidget(buildDepartmentGroup());
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(list);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(editor->buttonRow());
    ui::MoveFocusOnEnter(this);
    chooseKind(true);

    ui::Guarded(this, [this] {
        for (const db::Rows& r : {this->dm.select("select AD from BOLUM order by AD")})
            for (int i = 0; i < r.size(); ++i)
                departmentChoice->addItem(r.value(i, 0).toString());
        fieldChoice->addItems(rules::NamesInCodeOrder(this->dm, "BORDRO"));
        fieldChoice->setCurrentIndex(-1);
        departmentChoice->setCurrentIndex(-1);
        readList();
    });
}

QWidget* TMKartF::buildKind() {
    auto* box = new QGroupBox(" Kart Türü ", this);
    auto* row = new QHBoxLayout(box);
    kind = radios(box, row, {"İzin Kartı", "Bölümler Arası Geçiş Kartı"});
    kind->button(LeaveKind)->setObjectName("izinKarti");
    kind->button(DepartmentKind)->setObjectName("bolumKarti");
    connect(kind, &QButtonGroup::idClicked, this, [this](int id) { chooseKind(id == LeaveKind); });
    return box;
}

QGroupBox* TMKartF::buildLeaveGroup() {
    leaveGroup = new QGroupBox(" İzin Kartı ", this);
    auto* form = new QFormLayout(leaveGroup);
    fieldChoice = choice(leaveGroup, "bordroAlani");
    excuseBox = choice(leaveGroup, "mazeret");
    excuseBox->setEditable(true);
    excuseBox->lineEdit()->setMaxLength(15);
    excuseBox->lineEdit()->setValidator(ui::NoDoubleQuote(excuseBox));
    excuseBox->addItems({"Görevli", "Hasta", "Yıllık İzin", "Raporlu", "Özel", "SSK Vizite"});
    excuseBox->setCurrentText("Belirtin");
    longestBox = ui::rules::MakeDurationBox(leaveGroup, "maksimumSure");
    auto* paidRow = new QHBoxLayout;
    paid = radios(leaveGroup, paidRow, {"Ücretli İzin", "Ücretsiz İzin"});
    auto* periodRow = new QHBoxLayout;
    period = radios(leaveGroup, periodRow, {"Tam Günlük", "Saatlik"});
    autoExit = new QCheckBox("Otomatik Çıkış Tamamla", leaveGroup);
    autoExit->setObjectName("otomatikCikis");
    form->addRow("Ekleneceği Bordro Alanı", fieldChoice);
    form->addRow("Mazeret", excuseBox);
    form->addRow("Maksimum İzin Süresi", longestBox);
    form->addRow(" Türü ", paidRow);
    form->addRow(" Süre ", periodRow);
    form->addRow(autoExit);
    return leaveGroup;
}

QGroupBox* TMKartF::buildDepartmentGroup() {
    departmentGroup = new QGroupBox(" Bölümler Arası Geçiş Kartı ", this);
    auto* form = new QFormLayout(departmentGroup);
    departmentChoice = choice(departmentGroup, "gecisBolumu");
    form->addRow("Geçiş Yapılan Bölüm", departmentChoice);
    return departmentGroup;
}

void TMKartF::chooseKind(bool leave) {
    kind->button(leave ? LeaveKind : DepartmentKind)->setChecked(true);
    leaveGroup->setEnabled(leave);
    departmentGroup->setEnabled(!leave);
}

void TMKartF::readList() {
    const std::vector<SpecialCard> all = cards.list();
    {
        const QSignalBlocker quiet(list);
        list->setRowCount(int(all.size()));
        for (int i = 0; i < int(all.size()); ++i)
            ui::rules::SetGridRow(list, i, {all[size_t(i)].card, all[size_t(i)].kind});
        if (!all.empty())
            list->setCurrentCell(0, 0);
    }
    editor->showBrowse(!all.empty());
    showCurrent();
}

void TMKartF::showCurrent() {
    const int row = list->currentRow();
    const auto card =
        row < 0 ? std::nullopt : cards.load(list->item(row, 0) ? list->item(row, 0)->text() : "");
    currentCard = card ? card->card : QString();
    showCard(card.value_or(SpecialCard{}));
}

void TMKartF::showCard(const SpecialCard& c) {
    cardBox->setText(c.card);
    toleranceBox->setText(durationText(c.tolerance));
    chooseKind(c.isLeaveCard());
    if (c.isLeaveCard()) {
        departmentChoice->setCurrentIndex(-1);
        excuseBox->setCurrentText(c.excuse.value_or(QString()));
        longestBox->setText(durationText(c.longest.value_or(0)));
        paid->button(c.paid.value_or(QString()) == "Ücretli" ? 0 : 1)->setChecked(true);
        period->button(c.isWholeDay() ? 0 : 1)->setChecked(true);
        choose(fieldChoice, rules::NameByCode(dm, "BORDRO", c.field));
        autoExit->setChecked(c.autoExit == "-1");
    } else {
        fieldChoice->setCurrentIndex(-1);
        longestBox->clear();
        excuseBox->setCurrentText(QString());
        choose(departmentChoice, rules::NameByCode(dm, "BOLUM", c.field));
    }
}

SpecialCard TMKartF::enteredCard() const {
    SpecialCard c;
    c.card = cardBox->text().trimmed();
    c.tolerance = ui::rules::DurationMinutes(toleranceBox);
    c.autoExit = autoExit->isChecked() ? "-1" : "0";
    if (kind->checkedId() == LeaveKind) {
        c.kind = QString::fromUtf8(terminals::kLeaveCardKind);
        c.field = fieldChoice->currentIndex() < 0
                      ? 0
                      : rules::CodeByName(dm, "BORDRO", fieldChoice->currentText());
        c.longest = ui::rules::DurationMinutes(longestBox);
        c.paid = paid->checkedId() == 0 ? "Ücretli" : "Ücretsiz";
        c.excuse = excuseBox->currentText();
        c.period = period->checkedId() == 0 ? "T" : "S";
    } else {
        c.kind = QString::fromUtf8(terminals::kDepartmentCardKind);
        c.field = departmentChoice->currentIndex() < 0
                      ? 0
                      : rules::CodeByName(dm, "BOLUM", departmentChoice->currentText());
    }
    return terminals::NormalisedSpecialCard(c);
}

bool TMKartF::checked(const SpecialCard& card, const QString& current) {
    switch (cards.check(card, current)) {
    case SpecialCardProblem::None:
        return true;
    case SpecialCardProblem::EmptyCard:
        ui::ShowError(this, "Eksik Alan Bilgisi",
                      "Kart numarası alanını boş bırakamazsınız. Lütfen kart numarasını giriniz.");
        cardBox->setFocus();
        break;
    case SpecialCardProblem::PersonCard:
        ui::ShowError(this, "Alan Çakışması",
                      "Girmiş olduğunuz kart numarası personel kartı olarak kayıtlı. Lütfen kart "
                      "numarasını değiştirin.");
        cardBox->setFocus();
        break;
    case SpecialCardProblem::CardTaken:
        ui::ShowWarning(this, "Alan Çakışması",
                        "Girmiş olduğunuz kart numarası daha önce mazeret kartı olarak "
                        "tanımlanmış. Lütfen kart numarasını değiştirin.");
        cardBox->setFocus();
        break;
    case SpecialCardProblem::NoPayrollField:
        ui::ShowWarning(this, "Eksik Alan Bilgisi",
                        "İzinin ekleneceği bordro alanını boş bırakamazsınız. Lütfen izinin "
                        "ekleneceği bir bordro alanı seçin");
        fieldChoice->setFocus();
        break;
    case SpecialCardProblem::NoDepartment:
        ui::ShowWarning(this, "Eksik Alan Bilgisi",
                        "Geçiş yapılacak bölümü boş bırakamazsınız. Lüttfen geçiş yapılacak "
                        "bölümü seçin");
        departmentChoice->setFocus();
        break;
    }
    return false;
}

void TMKartF::saveClick() {
    const SpecialCard c = enteredCard();
    if (!checked(c, QString()))
        return;
    cards.add(c);
    readList();
}

void TMKartF::changeClick() {
    const SpecialCard c = enteredCard();
    if (currentCard.isEmpty() || !checked(c, currentCard))
        return;
    cards.change(currentCard, c);
    readList();
}

void TMKartF::deleteClick() {
    if (!ui::AskYesNo(this, "Uyarı",
                      "Seçili olan mazeret kartını silmek istedğinizden emin misiniz ?"))
        return;
    cards.remove(cardBox->text());
    readList();
}

void TMKartF::deleteAllClick() {
    if (!ui::AskYesNo(this, "Uyarı", "Tüm mazeret kartlarını silmek istedğinizden emin misiniz ?"))
        return;
    cards.removeAll();
    readList();
}
