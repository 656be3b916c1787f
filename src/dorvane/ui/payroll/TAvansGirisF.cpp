#include "ui/payroll/TAvansGirisF.h"

#include "payroll/ExtraEarnings.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/payroll/EarningInputs.h"
#include "ui/personnel/PersonSelectionPanel.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using payroll::EntryCheck;

namespace {

constexpr int kAmountColumn = 5;

// The "Miktar" cells take digits and one decimal separator.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return payroll_ui::AmountBox(parent);
    }
};

QStandardItem* readOnlyItem(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

QButtonGroup* radioGroup(const QString& title, const QStringList& captions, int checked,
                         QBoxLayout* into, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(checked)->setChecked(true);
    into->addWidget(box);
    return group;
}

QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void showCheck(QWidget* parent, EntryCheck check, QWidget* input) {
    ui::ShowError(parent, payroll::kEntryCheckTitle, payroll::EntryCheckMessage(check));
    input->setFocus();
}

} // namespace

TAvansGirisF::TAvansGirisF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setWindowTitle("Ek Kesinti  ve Kazanç Girişleri");
    auto* tabs = new QTabWidget(this);
    tabs->addTab(buildBulkPage(), "Toplu Giriş");
    tabs->addTab(buildPersonPage(), "Seçili Kişi Girişi");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    panel->relist();
    ui::Guarded(this, [this] { listPersons(); });
    resize(950, 700);
}

QWidget* TAvansGirisF::buildBulkPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    panel = new PersonSelectionPanel(dm, PersonSelectionPanel::Restriction::HiredBy, page);
    layout->addWidget(panel, 1);

    auto* inputs = new QGridLayout;
    bulkDate = ui::DateBox(page);
    bulkGivenDate = ui::DateBox(page);
    bulkKind = new payroll_ui::KindBox(dm, page);
    amount = payroll_ui::AmountBox(page);
    rateMode = new QCheckBox("Oran Olarak Ver", page);
    rate = payroll_ui::AmountBox(page);
    rate->setMaxLength(5);
    rate->setEnabled(false);
    bulkKind->setObjectName("kind");
    amount->setObjectName("amount");
    rateMode->setObjectName("rateMode");
    rate->setObjectName("rate");
    const std::pair<const char*, QWidget*> rows[] = {{"İşlem Tarihi", bulkDate},
                                                     {"Veriliş Tarihi", bulkGivenDate},
                                                     {"Türü", bulkKind},
                                                     {"Verilecek Miktar", amount},
                                                     {"Verilecek Oran", rate}};
    int r = 0;
    for (const auto& [caption, input] : rows) {
        inputs->addWidget(new QLabel(caption, page), r, 0);
        inputs->addWidget(input, r++, 1);
    }
    inputs->addWidget(rateMode, 3, 2);
    layout->addLayout(inputs);
    connect(rateMode, &QCheckBox::toggled, this, [this](bool on) {
        rate->setEnabled(on);
        amount->setEnabled(!on);
    });

    progress = new QProgressBar(page);
    progress->hide();
    layout->addWidget(progress);
    auto* add = new QPushButton("&Ekle", page);
    auto* close = new QPushButton("Kapa&t", page);
    add->setObjectName("bulkAdd");
    layout->addLayout(buttonRow({add, close}));
    connect(add, &QPushButton::clicked, this, [this] { addBulk(); });
    // While rows are written, closing stops after the current person; written rows stay.
    connect(close, &QPushButton::clicked, this, [this] {
        if (running)
            stopRequested = true;
        else
            reject();
    });
    return page;
}

QWidget* TAvansGirisF::buildPersonChoices(QWidget* page) {
    auto* box = new QWidget(page);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    state = radioGroup(" Çalışma Durumu ", {"Tümü", "Aktif Çalışanlar", "İşten Ayrılanlar"}, 1, row,
                       box);
    order = radioGroup(" Sıralama Şekli ", {"Kart No", "Ad", "Soyad"}, 1, row, box);
    row->addStretch();
    for (QButtonGroup* g : {state, order})
        connect(g, &QButtonGroup::idClicked, this,
                [this] { ui::Guarded(this, [this] { listPersons(); }); });
    return box;
}

QWidget* TAvansGirisF::buildPersonPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(buildPersonChoices(page));

    personRows = new QStandardItemModel(0, 6, page);
    personRows->setHorizontalHeaderLabels(
        {"Kart No", "Adı", "Soyadı", "İşe Giriş Tarihi", "Maaşı", "Miktar"});
    persons = new QTableView(page);
    persons->setObjectName("persons");
    persons->setModel(personRows);
    persons->setItemDelegateForColumn(kAmountColumn, new AmountDelegate(persons));
    persons->verticalHeader()->hide();
    ui::FitColumnsToContent(persons);
    layout->addWidget(persons, 1);

    auto* inputs = new QHBoxLayout;
    typedDate = ui::DateBox(page);
    typedGivenDate = ui::DateBox(page);
    typedKind = new payroll_ui::KindBox(dm, page);
    typedKind->setObjectName("typedKind");
    const std::pair<const char*, QWidget*> rows[] = {
        {"İşlem Tarihi", typedDate}, {"Veriliş Tarihi", typedGivenDate}, {"Türü", typedKind}};
    for (const auto& [caption, input] : rows) {
        inputs->addWidget(new QLabel(caption, page));
        inputs->addWidget(input);
    }
    layout->addLayout(inputs);

    auto* add = new QPushButton("&Ekle", page);
    auto* clear = new QPushButton("Temi&zle", page);
    auto* close = new QPushButton("Kapa&t", page);
    add->setObjectName("typedAdd");
    layout->addLayout(buttonRow({add, clear, close}));
    connect(add, &QPushButton::clicked, this, [this] { addTyped(); });
    connect(clear, &QPushButton::clicked, this, [this] { clearTyped(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

void TAvansGirisF::addBulk() {
    if (running)
        return;
    payroll::BulkEntry entry;
    if (!ui::Guarded(this, [&] { entry.kind = bulkKind->kind(); }))
        return;
    entry.date = bulkDate->date();
    entry.givenDate = bulkGivenDate->date();
    entry.rateMode = rateMode->isChecked();
    entry.rate = payroll::AmountFromText(rate->text());
    entry.amount = payroll_ui::AmountOf(amount);
    entry.cards = panel->cards();
    const EntryCheck check = payroll::CheckBulkEntry(entry);
    if (check != EntryCheck::Passed) {
        QWidget* input = check == EntryCheck::KindMissing     ? bulkKind
                         : check == EntryCheck::RateMissing   ? rate
                         : check == EntryCheck::AmountMissing ? static_cast<QWidget*>(amount)
                                                              : panel;
        showCheck(this, check, input);
        return;
    }
    running = true;
    stopRequested = false;
    progress->show();
    const bool done = ui::Guarded(this, [&] {
        payroll::AddBulkEntry(dm, entry, [this](int done, int total) {
            progress->setMaximum(total);
            progress->setValue(done);
            QApplication::processEvents();
            return !stopRequested;
        });
    });
    running = false;
    progress->hide();
    panel->relist();
    if (done && !stopRequested)
        ui::ShowInformation(this, payroll::kEntryDoneTitle,
                            payroll::EntryDoneMessage(entry.kind->name));
}

void TAvansGirisF::listPersons() {
    const db::Rows rows = payroll::SalaryList(dm, payroll::SalaryListState(state->checkedId()),
                                              payroll::SalaryListOrder(order->checkedId()));
    personRows->setRowCount(0);
    for (int r = 0; r < rows.size(); ++r) {
        const QVariant salary = rows.value(r, "MAAS");
        auto* typed = new QStandardItem;
        typed->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        personRows->appendRow(
            {readOnlyItem(rows.value(r, "PKNO").toString()),
             readOnlyItem(rows.value(r, "AD").toString()),
             readOnlyItem(rows.value(r, "SOYAD").toString()),
             readOnlyItem(personnel_ui::DisplayText(rows.value(r, "IGTARIH"))),
             readOnlyItem(salary.toDouble() == 0 ? QString() : personnel_ui::MoneyText(salary),
                          Qt::AlignRight),
             typed});
    }
}

void TAvansGirisF::addTyped() {
    ui::Guarded(this, [this] {
        const std::optional<rules::ExtraKind> kind = typedKind->kind();
        if (!kind) {
            showCheck(this, EntryCheck::KindMissing, typedKind);
            return;
        }
        QList<payroll::CardAmount> amounts;
        for (int r = 0; r < personRows->rowCount(); ++r) {
            const QString card = personRows->item(r, 0)->text();
            const std::optional<double> typed =
                payroll::AmountFromText(personRows->item(r, kAmountColumn)->text());
            if (!card.isEmpty() && typed)
                amounts.append({card, *typed});
        }
        payroll::AddCardAmounts(dm, typedDate->date(), typedGivenDate->date(), *kind, amounts);
        ui::ShowInformation(this, payroll::kEntryDoneTitle, payroll::EntryDoneMessage(kind->name));
        clearTyped();
    });
}

void TAvansGirisF::clearTyped() {
    for (int r = 0; r < personRows->rowCount(); ++r)
        personRows->item(r, kAmountColumn)->setText(QString());
}
