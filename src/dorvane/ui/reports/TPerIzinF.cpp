#include "ui/reports/TPerIzinF.h"

#include "reports/ValueFormat.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/reports/ReportRunner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace personnel;

namespace {

QComboBox* choiceList(const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    return c;
}

} // namespace

TPerIzinF::TPerIzinF(TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent), dm(dm), settings(settings) {
    setWindowTitle("İzinli Personel Rapor Ayarları");
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QGroupBox(this);
    auto* grid = new QGridLayout(filters);
    // Captions in the order of the six lists: group, department, status, service, duty, company.
    codes.create(dm, filters, grid, 0, {"Grubu", "Bölümü", "Durum", "Servisi", "Görevi", "Firma"});
    const QDate today = QDate::currentDate();
    start = ui::DateBox(filters, QDate(today.year(), today.month(), 1));
    end = ui::DateBox(filters, QDate(today.year(), today.month(), today.daysInMonth()));
    grid->addWidget(new QLabel("Başlangıç Tarihi", filters), 6, 0);
    grid->addWidget(start, 6, 1);
    grid->addWidget(new QLabel("Bitiş Tarihi", filters), 7, 0);
    grid->addWidget(end, 7, 1);
    layout->addWidget(filters);

    auto* cards = new QGroupBox(" Kart Aralığı ", this);
    auto* cardGrid = new QGridLayout(cards);
    cardFrom = new QLineEdit(cards);
    cardTo = new QLineEdit(cards);
    cardFrom->setMaxLength(5);
    cardTo->setMaxLength(5);
    cardGrid->addWidget(new QLabel("Kart No Başlangıç", cards), 0, 0);
    cardGrid->addWidget(personnel_ui::WithCardPicker(dm, cardFrom, cards), 0, 1);
    cardGrid->addWidget(new QLabel("Kart No Bitiş", cards), 1, 0);
    cardGrid->addWidget(personnel_ui::WithCardPicker(dm, cardTo, cards), 1, 1);
    layout->addWidget(cards);

    auto* leave = new QGroupBox(" İzin Bilgileri ", this);
    auto* leaveGrid = new QGridLayout(leave);
    duration = choiceList({"Tümü", "Tam Günlük İzinler", "Saatlik İzinler"}, leave);
    pay = choiceList({"Tümü", "Ücretli İzinler", "Ücretsiz İzinler"}, leave);
    excuse = choiceList(
        {"Tümü", "Hasta", "Yıllık İzin", "Görevli", "Raporlu", "Özel", "SSK Vizite"}, leave);
    leaveGrid->addWidget(new QLabel("Süre", leave), 0, 0);
    leaveGrid->addWidget(duration, 0, 1);
    leaveGrid->addWidget(new QLabel("Türü", leave), 1, 0);
    leaveGrid->addWidget(pay, 1, 1);
    leaveGrid->addWidget(new QLabel("Mazeret", leave), 2, 0);
    leaveGrid->addWidget(excuse, 2, 1);
    layout->addWidget(leave);

    auto* kindBox = new QGroupBox(" Rapor Türü ", this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    kind = new QButtonGroup(this);
    const char* kinds[] = {"Kişi bazında detaylı izin raporu", "Gün bazında detaylı izin raporu"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(kinds[i], kindBox);
        kind->addButton(b, i);
        kindLayout->addWidget(b);
    }
    kind->button(0)->setChecked(true);
    layout->addWidget(kindBox);

    ui::AddButtonRow(this, layout,
                     {{"Ö&nizleme", [this] { run(false); }},
                      {"&Yazdır", [this] { run(true); }},
                      {"Kapa&t", [this] { close(); }}});
}

LeaveReportSettings TPerIzinF::reportSettings() const {
    LeaveReportSettings s;
    s.start = start->date();
    s.end = end->date();
    s.codes = ResolveCodeNames(dm, codes.names());
    s.cardFrom = cardFrom->text().trimmed();
    s.cardTo = cardTo->text().trimmed();
    s.duration = LeaveDurationFilter(duration->currentIndex());
    s.pay = LeavePayFilter(pay->currentIndex());
    s.excuse = excuse->currentIndex() == 0 ? QString() : excuse->currentText();
    s.order = LeaveReportOrder(kind->checkedId());
    return s;
}

reports::ReportInput TPerIzinF::reportInput() const {
    reports::ReportInput in;
    in.rows = LeaveReportRows(dm, reportSettings());
    in.variables["ARALIK"] = reports::RangeText(start->date(), end->date());
    return in;
}

QString TPerIzinF::templateName() const {
    return kind->checkedId() == 0 ? "Kisisel_Izin.frf" : "Izin_Genel.frf";
}

void TPerIzinF::run(bool print) {
    ui::Guarded(this, [&] {
        reports_ui::RunTemplateReport(this, settings, templateName(), reportInput(),
                                      print ? reports_ui::Output::Print
                                            : reports_ui::Output::Preview);
    });
}
