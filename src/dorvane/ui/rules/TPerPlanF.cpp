/*
 * Shows one employee's personal plan on two tabs, holidays and rule sets, with a PlanPage for
 * each. Each page is bound to this employee's card number. Each page gets a key lambda that copies
 * pkno and builds a PlanKey of the person kind with zero group and variant, so every reload reads
 * this same employee. pageWithButtons wraps each page with Sil and Tümünü Sil buttons. Both pages'
 * name lists are filled before their first reload.
 */
#include "ui/rules/TPerPlanF.h"

#include "rules/CodeLookup.h"
#include "ui/Messages.h"
#include "ui/rules/PlanPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ui::rules::PlanPage;

TPerPlanF::TPerPlanF(TDmod& dm, const QString& pkno, const QString& name, const QString& surname,
                     QWidget* parent)
    : QDialog(parent), dm(dm), pkno(pkno), person(name + " " + surname) {
    setObjectName("TPerPlanF");
    setWindowTitle("Süreli Personel Kaydırma");
    auto* who = new QFormLayout;
    who->addRow("Kart No", new QLabel(pkno));
    who->addRow("Adı", new QLabel(name));
    who->addRow("Soyadı", new QLabel(surname));

    // The lambda captures pkno by value, so the key stays valid without reaching back into the
    // dialog.
    auto* holidays = new PlanPage(dm, {PlanPage::kHolidayQuestion, "Uyarı", "TATIL"}, [pkno] {
        return ::rules::PlanKey{::rules::PlanKind::PersonHolidays, 0, 0, pkno};
    });
    holidays->setObjectName("tatilSayfasi");
    auto* ruleSets = new PlanPage(dm, {PlanPage::kRuleSetQuestion, "Uyarı", "PUANBILGI"}, [pkno] {
        return ::rules::PlanKey{::rules::PlanKind::PersonRuleSets, 0, 0, pkno};
    });
    ruleSets->setObjectName("calismaSayfasi");
    auto* pages = new QTabWidget(this);
    pages->addTab(pageWithButtons(holidays, ::rules::PlanKind::PersonHolidays, "tatilini",
                                  "tüm tatil tanımlamalarını"),
                  "Tatiller");
    pages->addTab(pageWithButtons(ruleSets, ::rules::PlanKind::PersonRuleSets, "planını",
                                  "tüm çalışma planını"),
                  "Çalışm Planı");
    auto* close = new QPushButton("Kapa&t", this);
    close->setObjectName("kapatButton");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addWidget(pages, 1);
    layout->addWidget(close, 0, Qt::AlignRight);

    // pageWithButtons has already connected each page's reloaded signal by now, so these first
    // reloads also set the delete buttons' initial enabled state.
    ui::Guarded(this, [&] {
        holidays->setChoices(::rules::NamesInCodeOrder(dm, "TATIL"));
        ruleSets->setChoices(::rules::NamesInCodeOrder(dm, "PUANBILGI"));
        holidays->reload();
        ruleSets->reload();
    });
}

QWidget* TPerPlanF::pageWithButtons(PlanPage* page, ::rules::PlanKind kind, const QString& dayWhat,
                                    const QString& allWhat) {
    auto* remove = new QPushButton("&Sil");
    remove->setObjectName("silButton");
    auto* removeAll = new QPushButton("Tü&münü Sil");
    removeAll->setObjectName("tumunuSilButton");
    // For name "X" and surname "Y" the prefix is "\"X\" İsimli personelin ", followed by the
    // per-button wording.
    const QString quoted = "\"" + person + "\" İsimli personelin ";
    // The lambda copies quoted, dayWhat, kind and the page pointer. Connecting it with this as
    // context ties its lifetime to the dialog.
    connect(remove, &QPushButton::clicked, this, [=, this] {
        if (!ui::AskYesNo(this, "Uyarı",
                          quoted + "seçili tarihdeki " + dayWhat +
                              " silmek istediğinizden emin misiniz ?"))
            return;
        // Only the selected date's entry of this kind is deleted. The reload then refreshes the
        // rows and, through reloaded, the buttons.
        ui::Guarded(this, [&] {
            ::rules::DeletePersonalPlanDay(dm, kind, pkno, page->selectedDate());
            page->reload();
        });
    });
    connect(removeAll, &QPushButton::clicked, this, [=, this] {
        if (!ui::AskYesNo(this, "Uyarı",
                          quoted + allWhat + " silmek istediğinizden emin misiniz ?"))
            return;
        ui::Guarded(this, [&] {
            ::rules::DeletePersonalPlan(dm, kind, pkno);
            page->reload();
        });
    });
    // Both buttons are disabled whenever the page has no rows after a reload.
    connect(page, &PlanPage::reloaded, this, [=] {
        remove->setEnabled(page->hasRows());
        removeAll->setEnabled(page->hasRows());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(removeAll);
    buttons->addWidget(remove);
    // The holder has no parent here; adding it as a tab gives it one.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);
    return holder;
}
