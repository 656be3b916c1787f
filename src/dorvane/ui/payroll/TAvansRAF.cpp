#include "ui/payroll/TAvansRAF.h"

#include "reports/ValueFormat.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/SpreadsheetFile.h"
#include "ui/payroll/EarningInputs.h"
#include "ui/reports/ReportRunner.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAvansRAF::TAvansRAF(TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent), dm(dm), settings(settings) {
    setWindowTitle("Ek Kesinti ve Kazanç Raporu Ayarları");
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    // Captions in the order of the six lists: group, department, status, service, duty, company.
    codes.create(dm, box, grid, 0, {"Grubu", "Bölümü", "Durum", "Servisi", "Görevi", "Firma"});
    kind = new payroll_ui::KindBox(dm, box);
    const QDate today = QDate::currentDate();
    start = ui::DateBox(box, QDate(today.year(), today.month(), 1));
    end = ui::DateBox(box, QDate(today.year(), today.month(), today.daysInMonth()));
    cardFrom = personnel_ui::MakeCardRangeInput(box);
    cardTo = personnel_ui::MakeCardRangeInput(box);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Türü", kind},
        {"Başlangıç Tarihi", start},
        {"Bitiş Tarihi", end},
        {"Kart No Başlangıç", personnel_ui::WithCardPicker(dm, cardFrom, box)},
        {"Kart No Bitiş", personnel_ui::WithCardPicker(dm, cardTo, box)}};
    int r = 6;
    for (const auto& [caption, input] : rows) {
        grid->addWidget(new QLabel(caption, box), r, 0);
        grid->addWidget(input, r++, 1);
    }
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    auto* preview = new QPushButton("Ö&nizleme", this);
    auto* print = new QPushButton("&Yazdır", this);
    auto* exportButton = new QPushButton("&Aktar", this);
    auto* close = new QPushButton("Kapa&t", this);
    buttons->addStretch();
    for (QPushButton* b : {preview, print, exportButton, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, [this] { report(false); });
    connect(print, &QPushButton::clicked, this, [this] { report(true); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportFile(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

payroll::EarningReportSettings TAvansRAF::reportSettings() const {
    payroll::EarningReportSettings s;
    s.start = start->date();
    s.end = end->date();
    s.codes = personnel::ResolveCodeNames(dm, codes.names());
    if (const std::optional<rules::ExtraKind> k = kind->kind())
        s.kind = k->code;
    s.cardFrom = cardFrom->text();
    s.cardTo = cardTo->text();
    return s;
}

void TAvansRAF::report(bool print) {
    ui::Guarded(this, [&] {
        reports::ReportInput input;
        input.rows = payroll::EarningReportRows(dm, reportSettings());
        input.variables["ARALIK"] = reports::RangeText(start->date(), end->date());
        reports_ui::RunTemplateReport(this, settings, "Avans.frf", input,
                                      print ? reports_ui::Output::Print
                                            : reports_ui::Output::Preview);
    });
}

bool TAvansRAF::exportTo(const QString& fileName) {
    return payroll::SaveEarningWorkbook(
        payroll::EarningLines(payroll::EarningReportRows(dm, reportSettings())), fileName);
}

void TAvansRAF::exportFile() {
    const QString fileName = QFileDialog::getSaveFileName(this, "Kaydet", QString(),
                                                          "Xml File (Microsoft Excel) (*.xml)");
    if (fileName.isEmpty())
        return;
    bool written = false;
    if (ui::Guarded(this, [&] { written = exportTo(fileName); }))
        ui::ReportSpreadsheetFile(this, fileName, written);
}
