#include "ui/personnel/TIzinEkleF.h"

#include "ui/Messages.h"
#include "ui/personnel/LeaveInputs.h"
#include "ui/personnel/PersonSelectionPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TIzinEkleF::TIzinEkleF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setWindowTitle("Personel İzin Girişi");
    auto* layout = new QVBoxLayout(this);
    panel = new PersonSelectionPanel(dm, PersonSelectionPanel::Restriction::EmploymentState, this);
    layout->addWidget(panel, 1);
    inputs = new LeaveInputs(dm, {"Başlangıç Tarihi", "Ekleneceği  Alan", true, false}, this);
    layout->addWidget(inputs);
    progress = new QProgressBar(this);
    progress->hide();
    layout->addWidget(progress);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("&Ekle", this);
    auto* close = new QPushButton("Kapa&t", this);
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { addLeaves(); });
    // While rows are written, closing stops the run and nothing of it is kept.
    connect(close, &QPushButton::clicked, this, [this] {
        if (running)
            stopRequested = true;
        else
            reject();
    });
    panel->relist();
    resize(900, 700);
}

void TIzinEkleF::chooseOnly(const QString& card, const QString& name) {
    panel->chooseOnly(card, name);
}

void TIzinEkleF::addLeaves() {
    if (running)
        return;
    personnel::Leave leave;
    if (!ui::Guarded(this, [&] { leave = inputs->leave(); }))
        return;
    const personnel::LeaveCheck check = personnel::CheckLeave(leave);
    if (check != personnel::LeaveCheck::Passed) {
        ui::ShowError(this, personnel::kLeaveCheckTitle, personnel::LeaveCheckMessage(check));
        inputs->focusOn(check);
        return;
    }
    running = true;
    stopRequested = false;
    progress->show();
    const bool done = ui::Guarded(this, [&] {
        personnel::AddLeaves(dm, leave, panel->cards(), [this](int done, int total) {
            progress->setMaximum(total);
            progress->setValue(done);
            QApplication::processEvents();
            return !stopRequested;
        });
    });
    running = false;
    progress->hide();
    if (done && !stopRequested)
        accept();
}
