#include "ui/payroll/TGenelBordroAF.h"

#include "payroll/PayrollQuery.h"
#include "payroll/PayrollWorkbook.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/payroll/PayrollFilterPage.h"
#include "ui/reports/ReportRunner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace payroll;

namespace {

// Width settings with their captions on the page "Kağıt Ayarları".
const std::pair<const char*, int ColumnWidths::*> kWidths[] = {
    {"Kart No", &ColumnWidths::kartNo},   {"Sicil Numarası", &ColumnWidths::sicilNo},
    {"Ad Soyad", &ColumnWidths::adSoyad}, {"Gün", &ColumnWidths::gun},
    {"Saat", &ColumnWidths::saat},        {"Ücret", &ColumnWidths::ucret},
    {"İmza", &ColumnWidths::imza},        {"Banka Hesp No", &ColumnWidths::bhn},
    {"SSK No", &ColumnWidths::sskNo},     {"Tarih", &ColumnWidths::tarih},
};

QSpinBox* spin(QWidget* parent, int max) {
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    return s;
}

void fillList(QListWidget* list, const std::vector<CatalogueItem>& items) {
    list->clear();
    for (const CatalogueItem& i : items) {
        auto* item = new QListWidgetItem(i.item, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i.column.chosen ? Qt::Checked : Qt::Unchecked);
    }
}

void readList(const QListWidget* list, std::vector<CatalogueItem>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        items[i].column.chosen = list->item(int(i))->checkState() == Qt::Checked;
}

// The grid never gets narrower than its columns (as wide as their captions and cells) and a
// vertical scroll bar, so that its tick cells stay in view beside the three lists.
void keepWholeGridInView(QTableWidget* grid) {
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid->columnCount(); ++c)
        width += qMax(static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c),
                      grid->horizontalHeader()->sectionSizeHint(c));
    grid->setMinimumWidth(width);
}

} // namespace

TGenelBordroAF::TGenelBordroAF(TDmod& dm, Settings& settings, QWidget* parent)
    : QDialog(parent), dm(dm), settings(settings), options(OptionsFile()) {
    setWindowTitle("Genel Maaş Bordrosu Ayarları");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTitleGroup());
    auto* tabs = new QTabWidget(this);
    auto* filterTab = new QWidget(tabs);
    auto* filterLayout = new QVBoxLayout(filterTab);
    filters = new PayrollFilterPage(dm, filterTab);
    department = new QCheckBox("Bölümler Arası Maliyet Raporu Göster", filterTab);
    filterLayout->addWidget(filters);
    filterLayout->addWidget(department);
    tabs->addTab(filterTab, "Filitreler");
    tabs->addTab(buildOptionsPage(), "Rapor Seçenekleri");
    tabs->addTab(buildPaperPage(), "Kağıt Ayarları");
    layout->addWidget(tabs);
    const auto guarded = [this](std::function<void()> action) {
        return [this, action] { ui::Guarded(this, action); };
    };
    ui::AddButtonRow(this, layout,
                     {{"Ö&nizleme", guarded([this] { preview(); })},
                      {"&Yazdır", guarded([this] { print(); })},
                      {"A&ktar", guarded([this] {
                           const QString file = QFileDialog::getSaveFileName(
                               this, "Aktar", "GenelBordro.xlsx", "Excel (*.xlsx)");
                           if (!file.isEmpty())
                               exportTo(file);
                       })},
                      {"&Ayarları Kaydet", guarded([this] { saveSettings(); })},
                      {"Kapa&t", [this] { close(); }}});
    ui::Guarded(this, [this] { loadSettings(); });
    reportType->setCurrentIndex(special.defaultIndex);
}

QWidget* TGenelBordroAF::buildTitleGroup() {
    auto* box = new QGroupBox("Rapor Başlığı", this);
    auto* row = new QHBoxLayout(box);
    title = new QLineEdit(box);
    row->addWidget(title);
    auto* font = new QPushButton("Yazı Tipi", box);
    connect(font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        QFont f(values.captionFontName, values.captionFontSize);
        f = QFontDialog::getFont(&ok, f, this);
        if (!ok)
            return;
        values.captionFontName = f.family();
        values.captionFontSize = f.pointSize();
        const QColor c = QColorDialog::getColor(ColorFromBgr(values.captionFontColor), this);
        if (c.isValid())
            values.captionFontColor = BgrFromColor(c);
    });
    auto* color = new QPushButton("Zemin Rengi", box);
    connect(color, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(ColorFromBgr(values.captionColor), this);
        if (c.isValid())
            values.captionColor = BgrFromColor(c);
    });
    row->addWidget(font);
    row->addWidget(color);
    return box;
}

QWidget* TGenelBordroAF::buildOptionsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    reportType = new QComboBox(page);
    layout->addWidget(new QLabel("Rapor Tipi", page), 0, 0);
    layout->addWidget(reportType, 0, 1);
    const auto list = [&](const QString& caption, int column) {
        auto* box = new QGroupBox(caption, page);
        auto* inner = new QVBoxLayout(box);
        auto* w = new QListWidget(box);
        ui::GiveRowsRoomForAccents(w);
        inner->addWidget(w);
        layout->addWidget(box, 1, column);
        return w;
    };
    fixedList = list("Sabit Alanlar", 0);
    extraList = list("Ekstra Ücretler", 1);
    paymentList = list("Ödemeler", 2);
    grid = new QTableWidget(0, 4, page);
    grid->setHorizontalHeaderLabels({"Bordro Alanları", "Gn", "St", "Üct"});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    ui::FitColumnsToContent(grid);
    connect(grid, &QTableWidget::cellClicked, this, [this](int r, int c) { toggleCell(r, c); });
    layout->addWidget(grid, 0, 3, 2, 1);
    layout->setColumnStretch(3, 1);
    return page;
}

QWidget* TGenelBordroAF::buildPaperPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    auto* widths = new QFormLayout;
    for (const auto& [caption, member] : kWidths)
        widths->addRow(caption, widthBoxes[caption] = spin(page, 999));
    row->addLayout(widths);
    auto* form = new QFormLayout;
    portrait = new QRadioButton("Kağıdı Dikey Çavir", page);
    landscape = new QRadioButton("Kağıdı Yatay Çevir", page);
    rowLines = new QCheckBox("Satır Çizgileri", page);
    columnLines = new QCheckBox("Kolon Çizgileri", page);
    form->addRow(portrait);
    form->addRow(landscape);
    form->addRow(rowLines);
    form->addRow(columnLines);
    form->addRow("Yazı Fontu", fontSize = spin(page, 72));
    form->addRow("Satır Yüksekliği", lineHeight = spin(page, 999));
    form->addRow("Sol Kenar Boşluğu", leftMargin = spin(page, 999));
    form->addRow("Sağ Kenar Boşluğu", rightMargin = spin(page, 999));
    paper = new QComboBox(page);
    for (const PaperSize& p : PaperSizes())
        paper->addItem(p.name);
    form->addRow("Kağıt", paper);
    row->addLayout(form);
    return page;
}

// Widths first, since the catalogue takes them; then the ticks.
void TGenelBordroAF::loadSettings() {
    values = ReadGeneralPayrollOptions(options);
    catalogue = BuildPayrollCatalogue(dm, values.widths);
    ReadColumnTicks(options, catalogue);
    special = ReadSpecialReports(options);
    reportType->clear();
    reportType->addItem("Genel Bordro");
    for (const SpecialReport& r : special.reports)
        reportType->addItem(r.caption);
    showCatalogue();
    title->setText(values.caption);
    for (const auto& [caption, member] : kWidths)
        widthBoxes[caption]->setValue(values.widths.*member);
    landscape->setChecked(values.landscape);
    portrait->setChecked(!values.landscape);
    rowLines->setChecked(values.rowLines);
    columnLines->setChecked(values.columnLines);
    fontSize->setValue(values.detailFontSize);
    lineHeight->setValue(values.lineHeight);
    leftMargin->setValue(values.leftMargin);
    rightMargin->setValue(values.rightMargin);
    paper->setCurrentIndex(values.paperType);
}

void TGenelBordroAF::showCatalogue() {
    fillList(fixedList, catalogue.fixed);
    fillList(extraList, catalogue.extras);
    fillList(paymentList, catalogue.payments);
    grid->setRowCount(int(catalogue.grid.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const GridRow& row = catalogue.grid[r];
        grid->setItem(r, 0, new QTableWidgetItem(row.name));
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(row.cells[c] && row.cells[c]->chosen ? "X" : "");
            item->setTextAlignment(Qt::AlignCenter);
            if (!row.cells[c])
                item->setBackground(palette().window());
            grid->setItem(r, c + 1, item);
        }
    }
    keepWholeGridInView(grid);
}

void TGenelBordroAF::toggleCell(int row, int column) {
    if (column < 1)
        return;
    auto& cell = catalogue.grid[row].cells[column - 1];
    if (!cell)
        return;
    cell->chosen = !cell->chosen;
    grid->item(row, column)->setText(cell->chosen ? "X" : "");
}

void TGenelBordroAF::readControls() {
    values.caption = title->text();
    for (const auto& [caption, member] : kWidths)
        values.widths.*member = widthBoxes[caption]->value();
    values.landscape = landscape->isChecked();
    values.rowLines = rowLines->isChecked();
    values.columnLines = columnLines->isChecked();
    values.detailFontSize = fontSize->value();
    values.lineHeight = lineHeight->value();
    values.leftMargin = leftMargin->value();
    values.rightMargin = rightMargin->value();
    values.paperType = paper->currentIndex();
    readList(fixedList, catalogue.fixed);
    readList(extraList, catalogue.extras);
    readList(paymentList, catalogue.payments);
}

PayrollRequest TGenelBordroAF::reportSpec() const {
    const PayrollFilter f = filters->filter();
    PayrollRequest request{values, f.start, f.end, department->isChecked()};
    return request;
}

// The catalogue with the widths now typed, and its ticks.
PayrollLayout TGenelBordroAF::layout() const {
    PayrollCatalogue sized = BuildPayrollCatalogue(dm, values.widths);
    const auto copyTicks = [](auto& to, const auto& from) {
        for (size_t i = 0; i < to.size() && i < from.size(); ++i)
            to[i].column.chosen = from[i].column.chosen;
    };
    copyTicks(sized.fixed, catalogue.fixed);
    copyTicks(sized.extras, catalogue.extras);
    copyTicks(sized.payments, catalogue.payments);
    for (size_t r = 0; r < sized.grid.size() && r < catalogue.grid.size(); ++r)
        for (int c = 0; c < 3; ++c)
            if (sized.grid[r].cells[c] && catalogue.grid[r].cells[c])
                sized.grid[r].cells[c]->chosen = catalogue.grid[r].cells[c]->chosen;
    return ChosenLayout(sized);
}

reports::ReportDefinition TGenelBordroAF::reportDefinition() const {
    return PayrollReportOfType(reportSpec(), layout(), special, reportType->currentIndex());
}

void TGenelBordroAF::run(bool preview) {
    readControls();
    const PayrollRequest request = reportSpec();
    reports_ui::RunBuiltReport(
        this, settings, reportDefinition(),
        PayrollReportInput(GeneralPayrollRows(dm, filters->filter(), request.departmentReport),
                           request),
        preview ? reports_ui::Output::Preview : reports_ui::Output::Print);
}

void TGenelBordroAF::preview() {
    run(true);
}

void TGenelBordroAF::print() {
    run(false);
}

// The small always-on-top window names the step under way: headings, records, showing.
void TGenelBordroAF::exportTo(const QString& file) {
    readControls();
    const db::Rows rows = GeneralPayrollRows(dm, filters->filter(), department->isChecked());
    const auto countText = [&rows](int done) {
        return QString("Aktarılan Toplam Kayıt :%1/%2").arg(done).arg(rows.size());
    };
    QProgressDialog progress(countText(0), {}, 0, std::max(rows.size(), 1), this);
    progress.setWindowTitle("Rapor Başlıkları Hazırlanıyor...");
    progress.setWindowFlag(Qt::WindowStaysOnTopHint);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    WorkbookObserver observer;
    observer.recordWritten = [&](int done, int) {
        if (done == 1)
            progress.setWindowTitle("Bilgiler Excel'e Aktarılıyor...");
        progress.setLabelText(countText(done));
        progress.setValue(done);
    };
    WritePayrollWorkbook(file, values.caption, layout(), rows, values.detailFontSize, observer);
    progress.setWindowTitle("Gösterilmek İçin Hazırlanıyor...");
    progress.close();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ui::ShowInformation(this, "Bilgi",
                            countText(rows.size()) + "\n\"" + file +
                                "\" dosyası hazırlandı; açacak bir program bulunamadı.");
}

void TGenelBordroAF::saveSettings() {
    readControls();
    SaveGeneralPayrollSettings(options, values, catalogue, reportType->currentIndex());
    const int type = reportType->currentIndex();
    loadSettings();
    reportType->setCurrentIndex(type);
}
