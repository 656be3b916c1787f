#include "ui/payroll/TPerKidemF.h"

#include "payroll/ServiceLength.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

TPerKidemF::TPerKidemF(TDmod& dm, QWidget* parent, FileOpener opener)
    : QDialog(parent), dm(dm), open(std::move(opener)) {
    if (!open)
        open = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    setWindowTitle("Personel Çalışma Süresi Hesaplama");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Hesaplama Tarihi", this));
    day = ui::DateBox(this, QDate::currentDate(), "day");
    row->addWidget(day);
    layout->addLayout(row);
    progress = new QProgressBar(this);
    progress->hide();
    layout->addWidget(progress);
    ui::AddButtonRow(this, layout,
                     {{"Hesapla", [this] { calculate(); }}, {"Kapa&t", [this] { reject(); }}});
}

void TPerKidemF::calculate() {
    const QString file = payroll::ServiceLengthFile();
    progress->setValue(0);
    progress->show();
    const bool done = ui::Guarded(this, [&] {
        payroll::WriteServiceLengthFile(dm, day->date(), file, [this](int value, int total) {
            progress->setMaximum(qMax(total, 1));
            progress->setValue(value);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    progress->hide();
    if (done)
        open(file);
}
