#include "ui/personnel/TIlIlcekodF.h"
#include "ui/Controls.h"

#include "ui/Messages.h"
#include "ui/personnel/PersonnelWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TIlIlcekodF::TIlIlcekodF(TDmod& dm, Scope scope, const QString& province, QWidget* parent)
    : QDialog(parent), dm(dm), scope(scope) {
    setWindowTitle("Seçim");
    if (scope == Scope::DistrictsOf)
        provinceCode =
            dm.scalar("select KOD from ILILCE where AD = ?", {province}).toString().left(2);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Adı", this));
    nameBox = new QLineEdit(this);
    nameBox->setMaxLength(20);
    top->addWidget(nameBox);
    layout->addLayout(top);
    model =
        new personnel_ui::RowsModel({{"KOD", "Kodu"}, {"PKOD", "Plaka Kodu"}, {"AD", "Adı"}}, this);
    grid = new QTableView(this);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    ui::FitColumnsToContent(grid);
    layout->addWidget(grid);
    auto* ok = new QPushButton("&Tamam", this);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(grid, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(nameBox, &QLineEdit::textChanged, this, [this] { relist(); });
    relist();
    resize(420, 460);
}

void TIlIlcekodF::relist() {
    ui::Guarded(this, [this] {
        QString sql = "select KOD, PKOD, AD from ILILCE where ";
        db::Params params;
        switch (scope) {
        case Scope::Any:
            sql += "not (KOD is null)";
            break;
        case Scope::Provinces:
            sql += "not (PKOD is null)";
            break;
        case Scope::DistrictsOf:
            sql += "PKOD is null and KOD like ?";
            params << provinceCode + "%";
            break;
        }
        if (!nameBox->text().isEmpty()) {
            sql += " and AD like ?";
            params << nameBox->text() + "%";
        }
        model->setRows(dm.select(sql + " order by KOD", params));
        grid->selectRow(0);
    });
}

QString TIlIlcekodF::chosenName() const {
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? model->value(current.row(), "AD").toString() : QString();
}

QString TIlIlcekodF::pick(TDmod& dm, Scope scope, const QString& province, QWidget* parent) {
    TIlIlcekodF picker(dm, scope, province, parent);
    return picker.exec() == QDialog::Accepted ? picker.chosenName() : QString();
}
