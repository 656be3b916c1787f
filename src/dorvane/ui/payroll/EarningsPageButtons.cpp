#include "ui/payroll/EarningsPageButtons.h"

#include "payroll/ExtraEarnings.h"
#include "ui/Messages.h"
#include "ui/payroll/TAvansDuzeltF.h"
#include "ui/personnel/TPersonelF.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

EarningsPageButtons::EarningsPageButtons(Session& session, QTableView* grid,
                                         personnel_ui::RowsModel* model, PeriodRange* range,
                                         std::function<Person()> person,
                                         std::function<void()> reread, QWidget* parent)
    : QWidget(parent), session(session), grid(grid), model(model), range(range),
      person(std::move(person)), reread(std::move(reread)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, void (EarningsPageButtons::*)()> buttons[] = {
        {"&Yeni Ekle", &EarningsPageButtons::addRow},
        {"&Değiştir", &EarningsPageButtons::changeRow},
        {"&Sil", &EarningsPageButtons::deleteRow},
        {"Tü&münü Sil", &EarningsPageButtons::deleteListed}};
    for (const auto& [caption, action] : buttons) {
        auto* b = new QPushButton(caption, this);
        row->addWidget(b);
        // Copy-initialised: clang before 16 cannot capture a structured binding by name.
        connect(b, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
        if (action != &EarningsPageButtons::addRow)
            rowButtons << b;
    }
    connect(grid, &QTableView::doubleClicked, this, [this] { changeRow(); });
    setRowsListed(false);
}

void EarningsPageButtons::setRowsListed(bool listed) {
    for (QPushButton* b : rowButtons)
        b->setEnabled(listed);
}

bool EarningsPageButtons::granted() {
    return ui::CheckRight(session, this, "EKKK");
}

void EarningsPageButtons::addRow() {
    const Person p = person();
    if (p.card.isEmpty() || !granted())
        return;
    ui::Guarded(this, [&] {
        TAvansDuzeltF window(session.database(), p.card, p.name, p.surname, this);
        window.exec();
        reread();
    });
}

void EarningsPageButtons::changeRow() {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid() || !granted())
        return;
    const Person p = person();
    ui::Guarded(this, [&] {
        const int kod = model->value(current.row(), "KOD").toInt();
        TAvansDuzeltF window(session.database(), p.card, p.name, p.surname, kod,
                             payroll::AmountRowFrom(model->rows(), current.row()), this);
        window.exec();
        reread();
    });
}

void EarningsPageButtons::deleteRow() {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid() || !granted())
        return;
    if (!ui::AskYesNo(this, "Uyarı",
                      "Seçili olan Ek Kazanç veya Kesintiyi silmek istediğinizden emin misiniz ?"))
        return;
    ui::Guarded(this, [&] {
        payroll::DeleteAmountRow(session.database(), model->value(current.row(), "KOD").toInt());
        reread();
    });
}

void EarningsPageButtons::deleteListed() {
    if (model->rowCount() == 0 || !granted())
        return;
    if (!ui::AskYesNo(this, "Uyarı",
                      "Tüm Ek Kazanç ve Kesintileri silmek istediğinizden emin misiniz ?"))
        return;
    ui::Guarded(this, [&] {
        payroll::DeleteAmountRows(session.database(), person().card, range->start(), range->end());
        reread();
    });
}
