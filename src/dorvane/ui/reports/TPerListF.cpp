#include "ui/reports/TPerListF.h"
#include "ui/Controls.h"

#include "ui/Messages.h"
#include "ui/reports/TPLDuzenleF.h"
#include "ui/reports/TPerScreenF.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace reports;

namespace {

const QStringList kMonths = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                             "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
constexpr int kFirstYear = 1990;

// The chosen item's text; the first item ("Tümü") selects everything.
QString chosen(const QComboBox* box) {
    return box->currentIndex() <= 0 ? QString() : box->currentText();
}

QList<personnel_ui::RowsModel::Column> gridColumns() {
    QList<personnel_ui::RowsModel::Column> columns;
    for (const ListColumn& c : PersonListColumns())
        columns.append(personnel_ui::RowsModel::Column{c.field, c.title});
    return columns;
}

} // namespace

TPerListF::TPerListF(Session& session, Settings& settings, const QString& optionsFile,
                     QWidget* parent)
    : QDialog(parent), session(session), settings(settings), dm(session.database()),
      optionsFile(optionsFile) {
    setWindowTitle("Personel Listesi");
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->addTab(buildOptionsPage(), "Seçenekler");
    pages->addTab(buildFiltersPage(), "Filitreler");
    layout->addWidget(pages);

    model = new personnel_ui::RowsModel(gridColumns(), this);
    model->setRedRows(
        [](const db::Rows& rows, int r) { return !rows.value(r, "ICTARIH").isNull(); });
    grid = new QTableView(this);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    ui::FitColumnsToContent(grid);
    layout->addWidget(grid, 1);

    auto* row = new QHBoxLayout;
    status = new QLabel(this);
    row->addWidget(status, 1);
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    button("&Rapor", [this] { openLayout(); });
    button("&Ayarlar", [this] { openColumnSettings(); });
    button("Kapa&t", [this] { close(); });
    layout->addLayout(row);
    resize(1100, 680);

    relistGuarded();
    applyColumnSettings();
}

QComboBox* TPerListF::choiceList(const QStringList& items) {
    auto* box = new QComboBox(this);
    box->addItems(items);
    connect(box, &QComboBox::currentIndexChanged, this, [this] { relistGuarded(); });
    return box;
}

QWidget* TPerListF::monthChooser(MonthOf kind) {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    months[int(kind)] = new QComboBox(box);
    months[int(kind)]->addItems(kMonths);
    months[int(kind)]->setCurrentIndex(QDate::currentDate().month() - 1);
    years[int(kind)] = new QComboBox(box);
    for (int y = kFirstYear; y <= QDate::currentDate().year(); ++y)
        years[int(kind)]->addItem(QString::number(y));
    years[int(kind)]->setCurrentIndex(years[int(kind)]->count() - 1);
    auto* show = new QPushButton("Göster", box);
    connect(show, &QPushButton::clicked, this, [this, kind] { showMonth(kind); });
    row->addWidget(months[int(kind)]);
    row->addWidget(years[int(kind)]);
    row->addWidget(show);
    return box;
}

QWidget* TPerListF::buildOptionsPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    firstName = new QLineEdit(page);
    firstName->setMaxLength(15);
    surname = new QLineEdit(page);
    surname->setMaxLength(20);
    card = personnel_ui::MakeCardRangeInput(page);
    registerNo = new QLineEdit(page);
    for (QLineEdit* e : {firstName, surname, card, registerNo})
        connect(e, &QLineEdit::textEdited, this, [this] { relistGuarded(); });
    auto* names = new QHBoxLayout;
    names->addWidget(firstName);
    names->addWidget(surname);

    gender = choiceList({"Tümü", "Erkek", "Bayan"});
    blood = choiceList({"Tümü", "0 Rh(+)", "0 Rh(-)", "A Rh(+)", "A Rh(-)", "B Rh(+)", "B Rh(-)",
                        "AB Rh(+)", "AB Rh(-)"});
    QStringList ages = {"Tümü"};
    for (int a = 10; a <= 25; ++a)
        ages << QString::number(a);
    age = choiceList(ages);
    age->setEditable(true);
    connect(age, &QComboBox::editTextChanged, this, [this] { relistGuarded(); });
    education = choiceList(
        {"Tümü", "İlkÖğretim", "Lise", "Önlisans", "Lisans", "Y. Lisans", "Okuyor", "Yok"});
    military = choiceList({"Tümü", "Yaptı", "Tecilli", "Muaf"});
    marital = choiceList({"Tümü", "Evli", "Bekar", "Dul"});
    language = choiceList({"Tümü", "İngilizce", "Almanca", "Fransızca", "Diğer", "Yok"});
    licence = choiceList({"Tümü", "Olanlar", "Olmayanlar"});

    int r = 0;
    auto add = [&](const QString& caption, auto* input) {
        grid->addWidget(new QLabel(caption, page), r % 6, (r / 6) * 2);
        if constexpr (std::is_same_v<decltype(input), QHBoxLayout*>)
            grid->addLayout(input, r % 6, (r / 6) * 2 + 1);
        else
            grid->addWidget(input, r % 6, (r / 6) * 2 + 1);
        ++r;
    };
    add("Ad Soyad", names);
    add("Cinsiyeti", gender);
    add("Kan Grubu", blood);
    add("Kart No", card);
    add("Sicil No", registerNo);
    add("Yaş", age);
    add("Eğitim Durumu", education);
    add("Askerlik", military);
    add("Medeni Hali", marital);
    add("Yabancı Dil", language);
    add("Ehliyet", licence);

    auto* sortBox = new QGroupBox(" Sıralam Şekli ", page);
    auto* sortRow = new QVBoxLayout(sortBox);
    sort = new QButtonGroup(page);
    const char* const sorts[] = {"Kart No", "Adı", "İşe Giriş Tarihi", "Sicil Numarası"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(sorts[i], sortBox);
        sort->addButton(b, i);
        sortRow->addWidget(b);
    }
    sort->button(0)->setChecked(true);
    connect(sort, &QButtonGroup::idClicked, this, [this] { relistGuarded(); });
    grid->addWidget(sortBox, 0, 4, 4, 1);

    auto* hire = new QGroupBox(" İşe Giriş Tarihi ", page);
    (new QHBoxLayout(hire))->addWidget(monthChooser(MonthOf::Hire));
    auto* leave = new QGroupBox(" İşten Çıkış Tarihi ", page);
    (new QHBoxLayout(leave))->addWidget(monthChooser(MonthOf::Leaving));
    grid->addWidget(hire, 0, 5, 2, 1);
    grid->addWidget(leave, 2, 5, 2, 1);
    return page;
}

QWidget* TPerListF::buildFiltersPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    codes.create(dm, page, grid, 0, {"Grubu", "Bölümü", "Durum", "Servis", "Görev", "Firma"});
    for (personnel_ui::CodeListBox* box : codes.boxes)
        connect(box, &QComboBox::currentIndexChanged, this, [this] { relistGuarded(); });
    grouping =
        choiceList({"Hiçbiri", "Bölüme Göre Grupla", "Gruba Göre Grupla", "Servise Göre Grupla",
                    "Göreve Göre Grupla", "Duruma Göre Grupla", "Firmaya Göre Grupla"});
    grid->addWidget(new QLabel("Gruplama", page), 0, 2);
    grid->addWidget(grouping, 0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

PersonListFilter TPerListF::filter() const {
    PersonListFilter f;
    f.firstName = firstName->text();
    f.surname = surname->text();
    f.gender = Gender(gender->currentIndex());
    f.bloodGroup = chosen(blood);
    f.card = card->text();
    f.registerNo = registerNo->text();
    const QString ageText = age->currentText().trimmed();
    if (ageText != "Tümü" && !ageText.isEmpty())
        f.age = LayoutNumber(ageText);
    f.education = chosen(education);
    f.military = chosen(military);
    f.marital = chosen(marital);
    f.language = chosen(language);
    f.licence = Licence(licence->currentIndex());
    f.codes = personnel::ResolveCodeNames(dm, codes.names());
    f.sort = ListSort(sort->checkedId());
    f.grouping = ListGrouping(grouping->currentIndex());
    return f;
}

void TPerListF::relist(const std::optional<MonthCondition>& month) {
    PersonListFilter f = filter();
    f.month = month;
    model->setRows(ListPersonsForReport(dm, f));
    status->setText(" Listelenen Personel Sayısı : " + QString::number(model->rowCount()));
    if (model->rowCount() > 0)
        grid->selectRow(0);
}

void TPerListF::relistGuarded() {
    // Before the window is complete the inputs fire while they are filled.
    if (!model || !grouping)
        return;
    ui::Guarded(this, [this] { relist(); });
}

void TPerListF::showMonth(MonthOf kind) {
    const int month = months[int(kind)]->currentIndex() + 1;
    const int year = years[int(kind)]->currentText().toInt();
    ui::Guarded(this, [&] { relist(MonthCondition{kind, month, year}); });
}

void TPerListF::applyColumnSettings() {
    const QStringList hidden = reports::HiddenScreenColumns(optionsFile);
    const auto& columns = PersonListColumns();
    for (int c = 0; c < int(columns.size()); ++c)
        grid->setColumnHidden(c, hidden.contains(columns[c].key, Qt::CaseInsensitive));
}

std::vector<int> TPerListF::visibleColumns() const {
    std::vector<int> shown;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            shown.push_back(c);
    return shown;
}

QString TPerListF::statusText() const {
    return status->text();
}

void TPerListF::openLayout() {
    if (!ui::CheckRight(session, this, "RAPOR"))
        return;
    TPLDuzenleF window(settings, optionsFile, rows(), ListGrouping(grouping->currentIndex()),
                       visibleColumns(), this);
    window.exec();
}

void TPerListF::openColumnSettings() {
    TPerScreenF window(optionsFile, this);
    window.exec();
    applyColumnSettings();
}
