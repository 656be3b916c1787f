#include "TZamanAyarForm.h"

#include "../DeviceUsers.h"
#include "Messages.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace sbx::ui {

TZamanAyarForm::TZamanAyarForm(TerminalControl& control, int machine, QWidget* parent)
    : QDialog(parent), control(control), machine(machine) {
    setWindowTitle(QStringLiteral("Tarih / Saat Ayarla"));
    deviceClock = new QLineEdit(this);
    deviceClock->setObjectName("CihazSaatEdit");
    deviceClock->setReadOnly(true);
    computerClock = new QLabel(this);
    computerClock->setObjectName("BilgisayarSaatLabel");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("CihazınTarih ve Saati : "), deviceClock);
    form->addRow(QStringLiteral("Bilgisayarın Tarih ve Saati : "), computerClock);
    auto* save = new QPushButton(QStringLiteral("Tarih ve Saati Kaydet"), this);
    save->setObjectName("KaydetButon");
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName("KapatButon");
    connect(save, &QPushButton::clicked, this, &TZamanAyarForm::KaydetButonClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    timer = new QTimer(this);
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, &TZamanAyarForm::tick);
    connect(this, &QDialog::finished, timer, &QTimer::stop);
    timer->start();
    tick();
    showDeviceClock();
}

void TZamanAyarForm::showDeviceClock() {
    deviceClock->setText(DeviceClockText(ReadDeviceClock(control, machine)));
}

void TZamanAyarForm::tick() {
    computerClock->setText(ComputerClockText(QDateTime::currentDateTime()));
}

void TZamanAyarForm::KaydetButonClick() {
    SetDeviceClockToComputer(control, machine);
    showDeviceClock();
    Inform(this, QStringLiteral("Tarih / Saat Güncellendi."));
}

} // namespace sbx::ui
