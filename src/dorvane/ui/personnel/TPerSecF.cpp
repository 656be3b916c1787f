#include "ui/personnel/TPerSecF.h"
#include "ui/Controls.h"

#include "personnel/PersonFilter.h"
#include "ui/Messages.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using personnel_ui::RowsModel;

TPerSecF::TPerSecF(TDmod& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    setWindowTitle("Personel Seçimi");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Adı", this));
    nameBox = new QLineEdit(this);
    nameBox->setMaxLength(15);
    top->addWidget(nameBox);
    layout->addLayout(top);

    auto* orderBox = new QGroupBox(" Sıralama Şekli ", this);
    auto* orderRow = new QHBoxLayout(orderBox);
    order = new QButtonGroup(this);
    const char* captions[] = {"Kart No", "Adı", "Soyadı", "İşe Giriş Tarihi"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(captions[i], orderBox);
        order->addButton(b, i);
        orderRow->addWidget(b);
    }
    order->button(0)->setChecked(true);
    layout->addWidget(orderBox);

    model = new RowsModel(
        {{"PKNO", "Kart No"}, {"AD", "Ad"}, {"SOYAD", "Soyad"}, {"IGTARIH", "İşe Gir. Tar."}},
        this);
    grid = new QTableView(this);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    ui::FitColumnsToContent(grid);
    layout->addWidget(grid);

    auto* buttons = new QHBoxLayout;
    auto* first = new QPushButton("İlk Kayda Git", this);
    auto* last = new QPushButton("Son Kayda Git", this);
    auto* pick = new QPushButton("&Seç", this);
    auto* cancel = new QPushButton("İp&tal", this);
    for (QPushButton* b : {first, last, pick, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(nameBox, &QLineEdit::textChanged, this, [this] { relist(); });
    connect(order, &QButtonGroup::idClicked, this, [this] { relist(); });
    connect(first, &QPushButton::clicked, this, [this] { grid->selectRow(0); });
    connect(last, &QPushButton::clicked, this, [this] { grid->selectRow(model->rowCount() - 1); });
    connect(pick, &QPushButton::clicked, this, [this] { choose(); });
    connect(grid, &QTableView::doubleClicked, this, [this] { choose(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 480);
}

void TPerSecF::relist() {
    ui::Guarded(this, [this] {
        db::Params params;
        const QString sql = personnel::CardPickerQuery(
            nameBox->text(), personnel::PickerOrder(order->checkedId()), params);
        model->setRows(dm.select(sql, params));
        grid->selectRow(0);
    });
}

void TPerSecF::choose() {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return;
    chosen = model->value(current.row(), "PKNO").toString();
    accept();
}

QString TPerSecF::pickCard(TDmod& dm, QWidget* parent) {
    TPerSecF picker(dm, parent);
    picker.relist();
    return picker.exec() == QDialog::Accepted ? picker.chosenCard() : QString();
}
