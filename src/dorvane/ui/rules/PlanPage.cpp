#include "ui/rules/PlanPage.h"

#include "rules/CodeLookup.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/rules/RuleInputs.h"

#include "common/Conversion.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui::rules {

namespace {

const char* const kWeekdays[7] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                                  "Cuma",      "Cumartesi", "Pazar"};

} // namespace

QString PlanDateText(const QDate& date) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(date, "dd MMMM yyyy dddd");
}

PlanPage::PlanPage(TDmod& dm, Texts texts, std::function<::rules::PlanKey()> key, QWidget* parent)
    : QWidget(parent), dm(dm), texts(std::move(texts)), key(std::move(key)) {
    const QDate today = QDate::currentDate();
    from = ui::DateBox(this, today, "baslangicTarihi");
    to = ui::DateBox(this, today.addDays(7), "bitisTarihi");
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("Başlangıç Tarihi"));
    range->addWidget(from);
    range->addWidget(new QLabel("Bitiş Tarihi"));
    range->addWidget(to);
    range->addStretch();

    auto* weekBox = new QGroupBox("Haftalık Plan", this);
    auto* week = new QGridLayout(weekBox);
    for (int i = 0; i < 7; ++i) {
        days[i] = new NameChoice(weekBox, QByteArray("gun") + QByteArray::number(i + 1));
        week->addWidget(new QLabel(kWeekdays[i]), i, 0);
        week->addWidget(days[i], i, 1);
    }
    writeButton = new QPushButton("&Aktar", this);
    writeButton->setObjectName("aktarButton");
    writeButton->setAutoDefault(false);
    connect(writeButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { writeClick(); }); });
    progress = new QProgressBar(this);
    progress->setObjectName("ilerleme");
    progress->hide();

    auto* left = new QVBoxLayout;
    left->addLayout(range);
    left->addWidget(weekBox);
    left->addWidget(writeButton);
    left->addWidget(progress);
    left->addStretch();

    grid = MakeGrid(this, "planListesi", {"Tarih", "Adı"});
    grid->setColumnWidth(0, 230);
    grid->setMinimumWidth(460);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(grid, 1);
}

void PlanPage::setChoices(const QStringList& names) {
    for (NameChoice* d : days)
        d->setNames(names);
}

void PlanPage::reload() {
    rows = ::rules::ListPlan(dm, key());
    grid->setRowCount(int(rows.size()));
    int near = -1;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < int(rows.size()); ++i) {
        SetGridRow(grid, i, {PlanDateText(rows[i].date), rows[i].name});
        if (near < 0 && rows[i].date >= today && rows[i].date <= today.addDays(6))
            near = i;
    }
    if (!rows.empty())
        grid->selectRow(near >= 0 ? near : 0);
    emit reloaded();
}

QDate PlanPage::selectedDate() const {
    const int row = grid->currentRow();
    return row >= 0 && row < int(rows.size()) ? rows[row].date : QDate();
}

::rules::WeeklyTemplate PlanPage::weeklyTemplate() const {
    ::rules::WeeklyTemplate weekly{};
    for (int i = 0; i < 7; ++i)
        weekly[i] = days[i]->currentIndex() < 0
                        ? 0
                        : ::rules::CodeByName(dm, texts.codeTable, days[i]->currentText());
    return weekly;
}

void PlanPage::writeClick() {
    if (!AskYesNo(this, texts.title, texts.question))
        return;
    progress->setRange(0, std::max(1, DaysBetween(from->date(), to->date())));
    progress->setValue(0);
    progress->show();
    writeButton->setEnabled(false);
    const auto done = qScopeGuard([this] {
        progress->hide();
        writeButton->setEnabled(true);
    });
    ::rules::WritePlan(dm, key(), from->date(), to->date(), weeklyTemplate(), [this](int days) {
        progress->setValue(days);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    reload();
}

} // namespace ui::rules
