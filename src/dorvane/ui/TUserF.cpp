#include "ui/TUserF.h"

#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/TUserInfoF.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Captions of the rights boxes, in the order of RightColumns().
const char* const kRightCaptions[kRightCount] = {
    "Saatten Gelen Bilgilerin Aktarılması",
    "Personel Bilgisi (Ekleme/Silme/Değiştirme)",
    "Giriş Çıkışlar (Ekleme/Silme/Değiştirme)",
    "Çalışma Grupları (Ekleme/Silme/Değiştirme)",
    "Puantaj (Günlük/Aylık)",
    "Ek Kesinti ve Kazançlar (Ekleme/Silme/Değiştirme)",
    "İzinler (Ekleme/SilmeDeğiştirme)",
    "Raporlar (Yazdırma/Önizleme)",
    "Yıllık Plan",
    "Çalışma Sistemleri (Bölüm/Servis/Görev...)",
    "Bordro Alanları (Ekleme/Silme/Değiştirme)",
    "Hesaplama Tabloları (Mesai Tablosu/Tatiller)",
};

const char* const kNewEntryText = "&Yeni Ekle";
const char* const kCancelText = "İptal";

const char* const kDeleteTitle = "Kullanıcı Silme Onay";
const char* const kDeleteQuestion =
    "Seçili olan kullanıcıyı silmek üzeresiniz. Bu kullanıcı artık programa "
    "giremeyecek.\rSilme işlemine yinede devam etmek istiyor musunuz ?";

QLineEdit* lineBox(const char* name, int maxLength) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

QPushButton* button(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TUserF::TUserF(Session& session, QWidget* parent)
    : QDialog(parent), session(session), users(session) {
    setObjectName("TUserF");
    setWindowTitle("Kullanıcı Bilgileri");
    buildControls();
    readList();
    setBrowseState();
}

QWidget* TUserF::buildBoxes() {
    loginBox = lineBox("loginBox", 10);
    passwordBox = ui::PasswordBox("passwordBox");
    confirmationBox = ui::PasswordBox("confirmationBox");
    firstNameBox = lineBox("firstNameBox", 15);
    surnameBox = lineBox("surnameBox", 20);

    auto* boxes = new QWidget;
    auto* form = new QFormLayout(boxes);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow("Kullanıcı Adı", loginBox);
    form->addRow("Parola", passwordBox);
    form->addRow("Parola Onay", confirmationBox);
    form->addRow("Adı", firstNameBox);
    form->addRow("Soyadı", surnameBox);
    return boxes;
}

QGroupBox* TUserF::buildRights() {
    rightsGroup = new QGroupBox(" Kullanıcı Yetkileri ");
    rightsGroup->setObjectName("rightsGroup");
    auto* grid = new QGridLayout;
    for (int i = 0; i < kRightCount; ++i) {
        auto* box = new QCheckBox(kRightCaptions[i]);
        box->setObjectName("right" + RightColumns().at(i));
        grid->addWidget(box, i % 6, i / 6);
        rightBoxes[size_t(i)] = box;
    }
    auto* selection = new QHBoxLayout;
    selection->addStretch();
    selection->addWidget(selectAllButton);
    selection->addWidget(selectNoneButton);
    selection->addWidget(invertButton);
    auto* layout = new QVBoxLayout(rightsGroup);
    layout->addLayout(grid);
    layout->addLayout(selection);
    return rightsGroup;
}

void TUserF::buildControls() {
    list = new QTableWidget(0, 3);
    list->setObjectName("userList");
    list->setHorizontalHeaderLabels({"Kullanıcı Adı", "Adı", "Soyadı"});
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setMinimumWidth(380);

    selectAllButton = button("selectAllButton", "Tümünü Seç");
    selectNoneButton = button("selectNoneButton", "Tümünü İptal Et");
    invertButton = button("invertButton", "Seçimi Ters Çevir");
    silButton = button("silButton", "&Sil");
    degistirButton = button("degistirButton", "&Değiştir");
    yeniButton = button("yeniButton", kNewEntryText);
    kaydetButton = button("kaydetButton", "K&aydet");
    bilgiButton = button("bilgiButton", "Kullanıcı Bilgileri");
    auto* kapatButton = button("kapatButton", "Kapa&t");

    auto* top = new QHBoxLayout;
    top->addWidget(buildBoxes(), 0, Qt::AlignTop);
    top->addWidget(list, 1);

    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {silButton, degistirButton, yeniButton, kaydetButton, bilgiButton})
        actions->addWidget(b);
    actions->addStretch();
    actions->addWidget(kapatButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buildRights());
    layout->addLayout(actions);

    connect(list, &QTableWidget::currentCellChanged, this, [this] {
        if (!newEntry)
            showCurrentRow();
    });
    connect(selectAllButton, &QPushButton::clicked, this, [this] { setAllRights(true); });
    connect(selectNoneButton, &QPushButton::clicked, this, [this] { setAllRights(false); });
    connect(invertButton, &QPushButton::clicked, this, &TUserF::invertRights);
    connect(silButton, &QPushButton::clicked, this, &TUserF::silClick);
    connect(degistirButton, &QPushButton::clicked, this, &TUserF::degistirClick);
    connect(yeniButton, &QPushButton::clicked, this, &TUserF::yeniEkleClick);
    connect(kaydetButton, &QPushButton::clicked, this, &TUserF::kaydetClick);
    connect(bilgiButton, &QPushButton::clicked, this, &TUserF::kullaniciBilgileriClick);
    connect(kapatButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TUserF::readList(const QString& selectLogin) {
    ui::Guarded(this, [&] { rows = users.list(); });
    const QSignalBlocker quiet(list);
    list->setRowCount(int(rows.size()));
    int selected = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const UserRow& row = rows[r];
        list->setItem(r, 0, new QTableWidgetItem(row.login));
        list->setItem(r, 1, new QTableWidgetItem(row.firstName));
        list->setItem(r, 2, new QTableWidgetItem(row.surname));
        if (row.login == selectLogin)
            selected = r;
    }
    list->setCurrentCell(rows.isEmpty() ? -1 : selected, 0);
    showCurrentRow();
}

const UserRow* TUserF::currentRow() const {
    const int r = list->currentRow();
    return r >= 0 && r < rows.size() ? &rows[r] : nullptr;
}

// The password boxes start empty: the stored password is a hash and is kept unless a
// new one is typed.
void TUserF::showCurrentRow() {
    const UserRow* row = currentRow();
    loginBox->setText(row ? row->login : QString());
    // Only ADMIN renames users, and the ADMIN row keeps its name.
    loginBox->setReadOnly(!session.isAdmin() || (row && row->login == "ADMIN"));
    passwordBox->clear();
    confirmationBox->clear();
    firstNameBox->setText(row ? row->firstName : QString());
    surnameBox->setText(row ? row->surname : QString());
    setRights(row ? row->rights : Rights{});
    degistirButton->setEnabled(!newEntry && row);
    silButton->setEnabled(!newEntry && row && session.isAdmin());
}

void TUserF::setBrowseState() {
    newEntry = false;
    const bool admin = session.isAdmin();
    kaydetButton->setEnabled(false);
    yeniButton->setText(kNewEntryText);
    yeniButton->setEnabled(admin);
    for (QPushButton* b : {selectAllButton, selectNoneButton, invertButton})
        b->setEnabled(admin);
    rightsGroup->setEnabled(admin);
    list->setEnabled(true);
    showCurrentRow();
}

void TUserF::setNewEntryState() {
    newEntry = true;
    kaydetButton->setEnabled(true);
    silButton->setEnabled(false);
    degistirButton->setEnabled(false);
    yeniButton->setText(kCancelText);
    list->setEnabled(false);
    for (QLineEdit* box : {loginBox, passwordBox, confirmationBox, firstNameBox, surnameBox})
        box->clear();
    loginBox->setReadOnly(false);
    invertRights();
    loginBox->setFocus();
}

UserEntry TUserF::entryFromBoxes() const {
    UserEntry entry{loginBox->text(),     passwordBox->text(), confirmationBox->text(),
                    firstNameBox->text(), surnameBox->text(),  {}};
    for (int i = 0; i < kRightCount; ++i)
        entry.rights[size_t(i)] = rightBoxes[size_t(i)]->isChecked();
    return entry;
}

void TUserF::setRights(const Rights& rights) {
    for (int i = 0; i < kRightCount; ++i)
        rightBoxes[size_t(i)]->setChecked(rights[size_t(i)]);
}

void TUserF::report(UserProblem problem) {
    const UserMessage m = MessageFor(problem);
    ui::ShowError(this, m.title, m.text);
    const bool passwordProblem =
        problem == UserProblem::EmptyPassword || problem == UserProblem::PasswordMismatch ||
        problem == UserProblem::PasswordBlanks || problem == UserProblem::PasswordTooLong;
    (passwordProblem ? passwordBox : loginBox)->setFocus();
}

void TUserF::yeniEkleClick() {
    if (newEntry)
        setBrowseState();
    else
        setNewEntryState();
}

void TUserF::kaydetClick() {
    const UserEntry entry = entryFromBoxes();
    UserProblem problem = UserProblem::None;
    if (!ui::Guarded(this, [&] { problem = users.add(entry); }))
        return;
    if (problem != UserProblem::None) {
        report(problem);
        return;
    }
    newEntry = false;
    readList(entry.login.trimmed());
    setBrowseState();
}

void TUserF::degistirClick() {
    const UserRow* row = currentRow();
    if (!row)
        return;
    const UserEntry entry = entryFromBoxes();
    UserProblem problem = UserProblem::None;
    if (!ui::Guarded(this, [&] { problem = users.change(row->login, entry); }))
        return;
    if (problem != UserProblem::None) {
        report(problem);
        return;
    }
    readList(entry.login.trimmed());
}

void TUserF::silClick() {
    const UserRow* row = currentRow();
    if (!row || !ui::AskYesNo(this, kDeleteTitle, kDeleteQuestion))
        return;
    const QString login = row->login;
    UserProblem problem = UserProblem::None;
    if (!ui::Guarded(this, [&] { problem = users.remove(login); }))
        return;
    if (problem != UserProblem::None)
        report(problem);
    readList();
}

void TUserF::kullaniciBilgileriClick() {
    if (const UserRow* row = currentRow()) {
        TUserInfoF info(row->login, this);
        info.exec();
    }
}

void TUserF::setAllRights(bool granted) {
    for (QCheckBox* box : rightBoxes)
        box->setChecked(granted);
}

void TUserF::invertRights() {
    for (QCheckBox* box : rightBoxes)
        box->setChecked(!box->isChecked());
}
