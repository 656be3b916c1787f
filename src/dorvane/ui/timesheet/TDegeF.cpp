#include "ui/timesheet/TDegeF.h"

#include "attendance/EntryExitExport.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/SpreadsheetFile.h"
#include "ui/reports/ReportRunner.h"

#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace timesheet;

namespace {

// The timesheet's own columns (entry time onwards) in bold lime on black, centred.
class ReviewModel : public personnel_ui::RowsModel {
public:
    using RowsModel::RowsModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() >= kFirstTimesheetColumn) {
            switch (role) {
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case Qt::ForegroundRole:
                return QColor(Qt::green);
            case Qt::BackgroundRole:
                return QColor(Qt::black);
            case Qt::FontRole: {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            default:
                break;
            }
        }
        return RowsModel::data(index, role);
    }
};

QList<personnel_ui::RowsModel::Column> gridColumns(const QList<ReviewColumn>& columns) {
    QList<personnel_ui::RowsModel::Column> out;
    for (const ReviewColumn& c : columns)
        out.append({c.name, c.caption});
    return out;
}

} // namespace

TDegeF::TDegeF(Session& session, Settings& settings, QWidget* parent)
    : QDialog(parent), session(session), settings(settings) {
    setWindowTitle("Puantaj Bilgileri");
    TDmod& dm = session.database();
    overtimeFields = OvertimeFields(dm);
    columns = ReviewColumns(dm);

    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(buildOptionsPage(), "Seçenekler");
    tabs->addTab(buildFiltersPage(), "Filitreler");
    tabs->addTab(buildOrderPage(), "Sıralama");
    layout->addWidget(tabs);

    model = new ReviewModel(gridColumns(columns), this);
    grid = new QTableView(this);
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui::FitColumnsToContent(grid);
    layout->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* reportButton = new QPushButton("&Rapor", this);
    auto* exportButton = new QPushButton("&Aktar", this);
    auto* close = new QPushButton("Kapa&t", this);
    buttons->addStretch();
    for (QPushButton* b : {reportButton, exportButton, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(reportButton, &QPushButton::clicked, this, [this] { report(); });
    connect(new QShortcut(Qt::Key_F2, this), &QShortcut::activated, this, [this] { report(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportFile(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    relist();
    resize(1100, 700);
}

QWidget* TDegeF::buildOptionsPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    TDmod& dm = session.database();
    card = personnel_ui::MakeCardRangeInput(page);
    name = new QLineEdit(page);
    name->setMaxLength(15);
    surname = new QLineEdit(page);
    surname->setMaxLength(20);
    start = ui::DateBox(page, QDate::currentDate(), "start");
    end = ui::DateBox(page, QDate::currentDate(), "end");
    status = new QComboBox(page);
    for (int i = int(ReviewStatus::All); i <= int(ReviewStatus::Working); ++i)
        status->addItem(ReviewStatusText(ReviewStatus(i)));
    card->setObjectName("card");
    status->setObjectName("status");
    form->addRow("Kart Numarası", personnel_ui::WithCardPicker(dm, card, page));
    form->addRow("Adı", name);
    form->addRow("Soyadı", surname);
    form->addRow("Başlangıç Tarihi", start);
    form->addRow("Bitiş Tarihi", end);
    form->addRow("Durum", status);
    for (QLineEdit* box : {card, name, surname})
        connect(box, &QLineEdit::textChanged, this, [this] { relist(); });
    for (QDateEdit* box : {start, end})
        connect(box, &QDateEdit::dateChanged, this, [this] { relist(); });
    connect(status, &QComboBox::currentIndexChanged, this, [this] { relist(); });
    return page;
}

QWidget* TDegeF::buildFiltersPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    using personnel::CodeList;
    lists.create(session.database(), page, grid, 0,
                 std::array<personnel_ui::ShownCodeList, 6>{{{CodeList::Group, "Grubu"},
                                                             {CodeList::Department, "Bölümü"},
                                                             {CodeList::Company, "Firma"},
                                                             {CodeList::Service, "Servis"},
                                                             {CodeList::Duty, "Görev"},
                                                             {CodeList::Status, "Durum"}}});
    for (personnel_ui::CodeListBox* list : lists.boxes)
        connect(list, &QComboBox::currentIndexChanged, this, [this] { relist(); });
    return page;
}

QWidget* TDegeF::buildOrderPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    order = new QButtonGroup(page);
    for (int i = int(ReviewOrder::Date); i <= int(ReviewOrder::Department); ++i) {
        auto* b = new QRadioButton(ReviewOrderText(ReviewOrder(i)), page);
        order->addButton(b, i);
        layout->addWidget(b);
    }
    order->button(0)->setChecked(true);
    connect(order, &QButtonGroup::idClicked, this, [this] { relist(); });
    return page;
}

ReviewFilter TDegeF::filter() const {
    ReviewFilter f;
    f.start = start->date();
    f.end = end->date();
    f.card = card->text();
    f.name = name->text();
    f.surname = surname->text();
    f.status = ReviewStatus(std::max(0, status->currentIndex()));
    f.codes = personnel::ResolveCodeNames(session.database(), lists.names());
    f.order = order->checkedId() < 0 ? ReviewOrder::Date : ReviewOrder(order->checkedId());
    return f;
}

int TDegeF::listedCount() const {
    return model->rowCount();
}

void TDegeF::relist() {
    // Building the pages fires changes before every input exists.
    if (!model || !order)
        return;
    ui::Guarded(
        this, [this] { model->setRows(ReviewRows(session.database(), filter(), overtimeFields)); });
}

void TDegeF::report() {
    if (!ui::CheckRight(session, this, "RAPOR"))
        return;
    ui::Guarded(this, [this] {
        const ReviewFilter f = filter();
        reports_ui::RunTemplateReport(this, settings, ReviewTemplateName(f.order, f.status),
                                      ReviewReportInput(session.database(), f, model->rows()),
                                      reports_ui::Output::Preview);
    });
}

bool TDegeF::exportTo(const QString& fileName) const {
    return ExportReview(columns, model->rows(), fileName);
}

void TDegeF::exportFile() {
    if (!ui::CheckRight(session, this, "RAPOR"))
        return;
    const QString chosen = QFileDialog::getSaveFileName(this, "Kaydet", "Bilgi.xls",
                                                        "Microsoft Excel Dosyası (*.xls)");
    if (chosen.isEmpty())
        return;
    const QString fileName = attendance::SpreadsheetFileName(chosen);
    ui::ReportSpreadsheetFile(this, fileName, exportTo(fileName));
}
