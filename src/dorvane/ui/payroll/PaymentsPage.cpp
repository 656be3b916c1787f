#include "ui/payroll/PaymentsPage.h"

#include "personnel/PersonBrowser.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem* cell(const QString& text, bool right) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

PaymentsPage::PaymentsPage(TDmod& dm, CurrentPerson currentPerson, QWidget* parent,
                           std::function<bool()> mayPay)
    : QWidget(parent), dm(dm), currentPerson(std::move(currentPerson)), mayPay(std::move(mayPay)) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Dönem Adı", this));
    periodName = new QComboBox(this);
    periodName->setObjectName("periodName");
    // Neither a long period name nor large totals widen the personnel window: the list keeps a
    // fixed least width, and the totals stand below the grid, scrolling when the page is low.
    periodName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    periodName->setMinimumContentsLength(16);
    top->addWidget(periodName, 1);
    layout->addLayout(top);
    connect(periodName, &QComboBox::activated, this,
            [this] { ui::Guarded(this, [this] { fill(); }); });

    auto* body = new QVBoxLayout;
    grid = new QTableWidget(0, 4, this);
    grid->setObjectName("paymentGrid");
    grid->setHorizontalHeaderLabels({"Bordro Alanları", "Gün", "Saat", "Ücret"});
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setColumnWidth(1, 45);
    grid->setColumnWidth(2, 65);
    grid->setColumnWidth(3, 95);
    grid->setMinimumWidth(380);
    body->addWidget(grid, 1);
    auto* totals = new QGroupBox(" Toplamlar ");
    totalsGrid = new QGridLayout(totals);
    auto* totalsArea = new QScrollArea(this);
    totalsArea->setWidget(totals);
    totalsArea->setWidgetResizable(true);
    totalsArea->setFrameShape(QFrame::NoFrame);
    body->addWidget(totalsArea, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    payButton = new QPushButton("Maaş ve Mesai Ödemesi", this);
    buttons->addWidget(payButton);
    layout->addLayout(buttons);
    connect(payButton, &QPushButton::clicked, this, [this] { pay(); });
}

void PaymentsPage::reload() {
    const QString chosen = periodName->currentText();
    periodName->clear();
    periodName->addItems(payroll::PeriodNames(dm));
    int index = periodName->findText(chosen);
    if (index < 0) {
        // The period of today, when one is named.
        const db::Rows today =
            dm.select("select AD from DONEM where BASTAR <= ? and BITTAR >= ? order by KOD",
                      {QDate::currentDate(), QDate::currentDate()});
        index = today.empty() ? -1 : periodName->findText(today.value(0, 0).toString());
    }
    periodName->setCurrentIndex(index);
    fill();
}

void PaymentsPage::fill() {
    const QString card = currentPerson().card;
    const std::optional<payroll::PeriodRange> period =
        periodName->currentIndex() < 0 ? std::nullopt
                                       : payroll::PeriodByName(dm, periodName->currentText());
    wage = card.isEmpty() || !period ? db::Rows()
                                     : personnel::WageRow(dm, card, period->start, period->end);
    const payroll::PaymentPage page = payroll::PaymentPageOf(dm, wage);
    grid->setRowCount(int(page.lines.size()));
    for (int r = 0; r < page.lines.size(); ++r) {
        const payroll::PaymentLine& line = page.lines[r];
        grid->setItem(r, 0, cell(line.caption, false));
        grid->setItem(r, 1, cell(line.days, true));
        grid->setItem(r, 2, cell(line.time, true));
        grid->setItem(r, 3, cell(line.amount, true));
    }
    while (QLayoutItem* item = totalsGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    shownTotals = page.totals;
    for (int r = 0; r < page.totals.size(); ++r) {
        totalsGrid->addWidget(new QLabel(page.totals[r].caption, this), r, 0);
        const QStringList& values = page.totals[r].values;
        for (int c = 0; c < values.size(); ++c) {
            auto* value = new QLabel(values[c], this);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            totalsGrid->addWidget(value, r, 1 + c + (3 - int(values.size())));
        }
    }
    payButton->setEnabled(!card.isEmpty() && period.has_value());
}

QString PaymentsPage::cellText(int row, int column) const {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QString PaymentsPage::totalText(const QString& caption) const {
    for (const payroll::PaymentTotal& t : shownTotals)
        if (t.caption == caption)
            return t.values.last();
    return {};
}

void PaymentsPage::pay() {
    if (mayPay && !mayPay())
        return;
    const TOdemeF::Person person = currentPerson();
    ui::Guarded(this, [&] {
        const std::optional<payroll::PeriodRange> period =
            payroll::PeriodByName(dm, periodName->currentText());
        if (person.card.isEmpty() || !period)
            return;
        const auto due = [this](const char* column) {
            return wage.empty() ? QVariant() : wage.value(0, column);
        };
        TOdemeF window(dm, person, *period, due("NCMAAS"), due("FMUCRET"), this);
        window.exec();
        fill();
    });
}
