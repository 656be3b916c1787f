/*
 * Edits a work group's yearly plan. A group combo and a variant combo choose which plan the two
 * PlanPage tabs show. The pages' key lambdas read the current group and variant at each reload, so
 * a change only has to reload the pages. loadGroups fills the groups with signals blocked and then
 * calls groupChanged once itself. groupChanged refills the variants, also blocked, and reloads
 * both pages. The combo signals are connected only after this first load.
 */
#include "ui/rules/TPlanf.h"

#include "rules/CodeLookup.h"
#include "ui/Messages.h"
#include "ui/rules/PlanPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ui::rules::PlanPage;

TPlanf::TPlanf(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setObjectName("TPlanf");
    setWindowTitle("Yıllık Çalışma Planı");
    groupChoice = new QComboBox(this);
    groupChoice->setObjectName("anaGrup");
    groupChoice->setMinimumContentsLength(20);
    variantChoice = new QComboBox(this);
    variantChoice->setObjectName("altGrup");
    variantChoice->setMinimumContentsLength(20);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Ana Grup"));
    top->addWidget(groupChoice);
    top->addWidget(new QLabel("Alt Grup"));
    top->addWidget(variantChoice);
    top->addStretch();

    holidays = new PlanPage(dm, {PlanPage::kHolidayQuestion, "Tolmar Uyarı", "TATIL"}, [this] {
        // With no group found, code 0 is used as the group.
        return ::rules::PlanKey{::rules::PlanKind::GroupHolidays, group ? group->code : 0};
    });
    holidays->setObjectName("tatilSayfasi");
    ruleSets = new PlanPage(dm, {PlanPage::kRuleSetQuestion, "Tolmar Uyarı", "PUANBILGI"}, [this] {
        // The variant number is the combo index plus one, so the first variant is 1; an empty
        // variant combo (index -1) gives 0.
        return ::rules::PlanKey{::rules::PlanKind::GroupRuleSets, group ? group->code : 0,
                                variantChoice->currentIndex() + 1};
    });
    ruleSets->setObjectName("calismaSayfasi");
    pages = new QTabWidget(this);
    pages->addTab(holidays, "Tatil Tanımlamaları");
    pages->addTab(ruleSets, "Çalışm Planı");

    auto* close = new QPushButton("Kapa&t", this);
    close->setObjectName("kapatButton");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);

    ui::Guarded(this, [this] {
        holidays->setChoices(::rules::NamesInCodeOrder(this->dm, "TATIL"));
        ruleSets->setChoices(::rules::NamesInCodeOrder(this->dm, "PUANBILGI"));
        loadGroups();
    });
    // These are connected after the initial load, so filling the combos in the constructor does
    // not trigger them.
    connect(groupChoice, &QComboBox::currentIndexChanged, this,
            [this] { ui::Guarded(this, [this] { groupChanged(); }); });
    connect(variantChoice, &QComboBox::currentIndexChanged, this,
            [this] { ui::Guarded(this, [this] { ruleSets->reload(); }); });
}

void TPlanf::loadGroups() {
    const QSignalBlocker block(groupChoice);
    groupChoice->clear();
    for (const ::rules::WorkGroup& g : ::rules::WorkGroups(dm).list())
        groupChoice->addItem(g.name);
    groupChoice->setCurrentIndex(groupChoice->count() > 0 ? 0 : -1);
    groupChanged();
}

void TPlanf::groupChanged() {
    // group is empty when the combo is empty or no group has the shown name; then no variants are
    // listed.
    group = ::rules::WorkGroups(dm).byName(groupChoice->currentText());
    {
        const QSignalBlocker block(variantChoice);
        variantChoice->clear();
        if (group)
            variantChoice->addItems(group->namedVariants());
        variantChoice->setCurrentIndex(variantChoice->count() > 0 ? 0 : -1);
    }
    // Holidays depend only on the group, which is why a variant change reloads just ruleSets.
    holidays->reload();
    ruleSets->reload();
}
