#include "ui/payroll/TPusulaAF.h"

#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/payroll/PayrollFilterPage.h"
#include "ui/reports/ReportRunner.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TPusulaAF::TPusulaAF(db::TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent), dm(dm), settings(settings) {
    setWindowTitle("Personel Maaş Pusulası Ayarları");
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    filters = new PayrollFilterPage(dm, tabs);
    tabs->addTab(filters, "Filitreler");
    layout->addWidget(tabs);
    ui::AddButtonRow(this, layout,
                     {{"Ö&nizleme", [this] { run(true); }},
                      {"&Yazdır", [this] { run(false); }},
                      {"Kapa&t", [this] { close(); }}});
}

reports::ReportInput TPusulaAF::reportInput() const {
    reports::ReportInput in;
    in.rows = payroll::PayStatementRows(dm, filters->filter());
    return in;
}

void TPusulaAF::run(bool preview) {
    ui::Guarded(this, [this, preview] {
        reports::ReportInput input = reportInput();
        // Without wage rows the statements would be an empty page: say so instead.
        if (input.rows.empty()) {
            ui::ShowInformation(this, "Bilgi",
                                "Kayıt bulunamadı. Seçilen tarih aralığında ve filtrelerde "
                                "hesaplanmış ücret satırı yok.");
            return;
        }
        reports_ui::RunTemplateReport(this, settings, "Pusula.frf", std::move(input),
                                      preview ? reports_ui::Output::Preview
                                              : reports_ui::Output::Print);
    });
}
