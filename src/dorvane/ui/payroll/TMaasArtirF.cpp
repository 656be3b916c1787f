#include "ui/payroll/TMaasArtirF.h"

#include "ui/Confirmation.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/reports/ReportRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The preview prints the time at which the program was started, not that of the report.
const QTime kProgramStarted = QTime::currentTime();

const char* const kTitle = "Personel Maaş Zammı";

} // namespace

TMaasArtirF::TMaasArtirF(TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent), dm(dm), settings(settings) {
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel("İşe Girişi", this));
    hiredByTick = new QCheckBox(this);
    hiredByTick->setObjectName("hiredByTick");
    hiredBy = ui::DateBox(this, QDate::currentDate(), "hiredBy");
    hiredBy->setEnabled(false);
    connect(hiredByTick, &QCheckBox::toggled, hiredBy, &QWidget::setEnabled);
    dateRow->addWidget(hiredByTick);
    dateRow->addWidget(hiredBy);
    dateRow->addWidget(new QLabel("Tarihinden Önce Olanlara", this));
    dateRow->addStretch();
    layout->addLayout(dateRow);

    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Maaş Zam Oranı %", box), 0, 0);
    rateInput = new QLineEdit(box);
    rateInput->setObjectName("rate");
    rateInput->setMaxLength(3);
    rateInput->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), rateInput));
    grid->addWidget(rateInput, 0, 1);
    // The six lists in the order group, department, status, service, duty, company.
    codes.create(dm, box, grid, 1, {"Grubu", "Bölümü", "Durum", "Servis", "Görev", "Firma"});
    cardFrom = personnel_ui::MakeCardRangeInput(box);
    cardFrom->setObjectName("cardFrom");
    cardTo = personnel_ui::MakeCardRangeInput(box);
    cardTo->setObjectName("cardTo");
    grid->addWidget(new QLabel("Kart No Başlangıç", box), 7, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, cardFrom, box), 7, 1);
    grid->addWidget(new QLabel("Kart No Bitiş", box), 8, 0);
    grid->addWidget(personnel_ui::WithCardPicker(dm, cardTo, box), 8, 1);
    layout->addWidget(box);

    progress = new QProgressBar(this);
    progress->hide();
    layout->addWidget(progress);
    const QList<QPushButton*> buttons = ui::AddButtonRow(this, layout,
                                                         {{"&Zam Yap", [this] { applyRaise(); }},
                                                          {"Önizleme", [this] { preview(); }},
                                                          {"Kapa&t", [this] { reject(); }}});
    // Enter in an input starts nothing, a raise least of all.
    for (QPushButton* b : buttons)
        b->setAutoDefault(false);
}

payroll::RaiseSelection TMaasArtirF::selection() const {
    payroll::RaiseSelection s;
    s.codes = personnel::ResolveCodeNames(dm, codes.names());
    s.cardFrom = cardFrom->text().trimmed();
    s.cardTo = cardTo->text().trimmed();
    if (hiredByTick->isChecked())
        s.hiredBy = hiredBy->date();
    return s;
}

int TMaasArtirF::rate() const {
    return payroll::RaiseRate(rateInput->text());
}

void TMaasArtirF::applyRaise() {
    payroll::RaiseSelection s;
    int persons = 0;
    if (!ui::Guarded(this, [&] {
            s = selection();
            persons = payroll::RaisePreviewRows(dm, s, rate()).size();
        }))
        return;
    const QString question =
        s.isEmpty() ? QString("Hiçbir seçim koşulu verilmedi. Çalışan tüm personelin (%1 kişi) "
                              "maaşına %%2 zam yapılsın mı?")
                    : QString("Seçilen %1 personelin maaşına %%2 zam yapılsın mı?");
    if (!ui::ConfirmYesNo(this, kTitle, question.arg(persons).arg(rate())))
        return;
    payroll::RaiseResult result;
    progress->setValue(0);
    progress->show();
    const bool done = ui::Guarded(this, [&] {
        result = payroll::ApplyRaise(dm, s, rate(), [this](int value, int total) {
            progress->setMaximum(qMax(total, 1));
            progress->setValue(value);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    progress->hide();
    if (!done)
        return;
    QString text = "Personel maaş zamları başarıyla tamamlandı..!";
    if (!result.notes.isEmpty())
        text += "\n\n" + result.notes.join('\n');
    ui::ShowInformation(this, kTitle, text);
}

void TMaasArtirF::preview() {
    ui::Guarded(this, [this] {
        reports::ReportInput input;
        input.rows = payroll::RaisePreviewRows(dm, selection(), rate());
        input.variables["ZAMORANI"] = QString("%1").arg(rate(), 3, 10, QChar('0'));
        input.now = QDateTime(QDate::currentDate(), kProgramStarted);
        reports_ui::RunTemplateReport(this, settings, "TRPerZamF.frf", input,
                                      reports_ui::Output::Preview);
    });
}
