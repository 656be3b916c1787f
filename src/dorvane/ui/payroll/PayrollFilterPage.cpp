#include "ui/payroll/PayrollFilterPage.h"

#include "ui/Controls.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

PayrollFilterPage::PayrollFilterPage(TDmod& dm, QWidget* parent) : QWidget(parent), dm(dm) {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    auto* grid = new QGridLayout(this);
    start = ui::DateBox(this, first);
    end = ui::DateBox(this, first.addMonths(1).addDays(-1));
    grid->addWidget(new QLabel("Başlangıç Tarihi", this), 0, 0);
    grid->addWidget(start, 0, 1);
    grid->addWidget(new QLabel("Bitiş Tarihi", this), 1, 0);
    grid->addWidget(end, 1, 1);
    cardFrom = personnel_ui::MakeCardRangeInput(this);
    cardTo = personnel_ui::MakeCardRangeInput(this);
    grid->addWidget(new QLabel("Kart No Başlangıç", this), 2, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, cardFrom, this), 2, 1);
    grid->addWidget(new QLabel("Kart No Bitiş", this), 3, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, cardTo, this), 3, 1);
    lists.create(dm, this, grid, 4, {"Grubu", "Bölümü", "Durumu", "Servisi", "Görevi", "Firma"});
    auto* box = new QGroupBox(" Sıralama Şekli ", this);
    auto* inner = new QVBoxLayout(box);
    order = new QButtonGroup(this);
    const char* const orders[] = {"Kart No", "Ad - Soyad", "Soyad - Ad", "İşe Giriş Tarihi",
                                  "Sicil No"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(orders[i], box);
        order->addButton(b, i);
        inner->addWidget(b);
    }
    order->button(0)->setChecked(true);
    grid->addWidget(box, 0, 2, 10, 1);
}

payroll::PayrollFilter PayrollFilterPage::filter() const {
    payroll::PayrollFilter f;
    f.start = start->date();
    f.end = end->date();
    f.cardFrom = cardFrom->text();
    f.cardTo = cardTo->text();
    f.codes = personnel::ResolveCodeNames(dm, lists.names());
    f.order = payroll::PayrollOrder(order->checkedId());
    return f;
}

void PayrollFilterPage::setPeriod(const QDate& s, const QDate& e) {
    start->setDate(s);
    end->setDate(e);
}
