/*
 * Lets a user correct the entry and exit of one existing pair by hand. The constructor reads the
 * pair's key, its two marks and its times from one row of the list. It then fills the date and
 * clock boxes and looks the card's name up in KIMLIK. saveClick turns the boxes back into typed
 * sides and has EntryExitRecords check them. It shows any problem and writes the correction only
 * when the check passes.
 */
#include "ui/attendance/Tgcduzeltf.h"

#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/attendance/Tgceklef.h"
#include "ui/rules/RuleInputs.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace attendance;

namespace {

// A null time gives an empty string, which leaves the clock box blank.
QString timeText(const QVariant& text) {
    return text.isNull() ? QString() : text.toString();
}

} // namespace

Tgcduzeltf::Tgcduzeltf(Session& session, const db::Rows& rows, int row, QWidget* parent)
    : QDialog(parent), session(session), pair(PairKeyFromRow(rows, row)),
      entryMark(rows.value(row, "GTUR")), exitMark(rows.value(row, "CTUR")) {
    setObjectName("Tgcduzeltf");
    setWindowTitle("Giriş Çıkış Düzeltme");
    // A side without a date shows the other side's date.
    const QDate entryDay = pair.entryDate.value_or(pair.exitDate.value_or(QDate::currentDate()));
    const QDate exitDay = pair.exitDate.value_or(entryDay);
    entryDate = ui::DateBox(this, entryDay, "girisTarihi");
    exitDate = ui::DateBox(this, exitDay, "cikisTarihi");
    entryTime = ui::rules::MakeClockBox(this, "girisSaati");
    exitTime = ui::rules::MakeClockBox(this, "cikisSaati");
    entryTime->setText(timeText(rows.value(row, "GSAAT")));
    exitTime->setText(timeText(rows.value(row, "CSAAT")));

    auto* form = new QFormLayout;
    form->addRow("Kart Numarası", new QLabel(pair.card, this));
    const db::Rows person =
        session.database().select("select AD, SOYAD from KIMLIK where PKNO = ?", {pair.card});
    // An unknown card leaves the two name labels empty rather than failing.
    const bool known = !person.empty();
    form->addRow("Adı", new QLabel(known ? person.value(0, "AD").toString() : QString(), this));
    form->addRow("Soyadı",
                 new QLabel(known ? person.value(0, "SOYAD").toString() : QString(), this));
    form->addRow("Giriş Tarihi", entryDate);
    form->addRow("Giriş Saati", entryTime);
    form->addRow("Çıkış Tarihi", exitDate);
    form->addRow("Çıkış Saati", exitTime);
    auto* save = new QPushButton("K&aydet", this);
    save->setObjectName("kaydetButton");
    auto* cancel = new QPushButton("İp&tal", this);
    connect(save, &QPushButton::clicked, this, [this] { saveClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void Tgcduzeltf::saveClick() {
    auto typed = [](QDateEdit* date, QLineEdit* time) {
        // A blank clock mask counts as no time, and the tolerance of a correction is always 0.
        return TypedSide{date->date(), ui::rules::IsBlankMask(time) ? QString() : time->text(), 0};
    };
    const CorrectionRequest request{pair, entryMark, exitMark, typed(entryDate, entryTime),
                                    typed(exitDate, exitTime)};
    // The check runs before anything is written, so a refused request leaves the records untouched
    // and the dialog open with the typed values.
    const EntryExitProblem problem = EntryExitRecords::checkCorrection(request);
    if (problem != EntryExitProblem::None) {
        ShowEntryExitProblem(this, problem, entryDate, entryTime);
        return;
    }
    // The dialog closes only when Guarded reports that the correction went through; on a caught
    // error it stays open.
    if (ui::Guarded(this, [&] { EntryExitRecords(session).correct(request); }))
        accept();
}
