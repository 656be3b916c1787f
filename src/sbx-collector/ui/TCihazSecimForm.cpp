/*
 * Shows a read-only grid of device numbers and names over dm.CihazTable, starting on
 * dm.currentDevice when it is in range. Every change of the current row is written straight into
 * dm.currentDevice, so a choice made before İptal is kept too. Callers read the chosen device from
 * dm after an accepted exec.
 */
#include "TCihazSecimForm.h"

#include "MemTableModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sbx::ui {

TCihazSecimForm::TCihazSecimForm(TDataModul& dm, const QString& okCaption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Cihaz Seçimi"));
    auto* model = new MemTableModel(
        dm.CihazTable, {{"CihazNo", "Cz.No"}, {"CihazAdi", QStringLiteral("Cihaz Adı")}}, this);
    auto* grid = MakeGrid(model, this);
    grid->setObjectName("CihazGrid");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (dm.currentDevice >= 0 && dm.currentDevice < dm.CihazTable.rowCount())
        grid->setCurrentIndex(model->index(dm.currentDevice, 0));
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&dm](const QModelIndex& now) {
                if (now.isValid())
                    dm.currentDevice = now.row();
            });
    auto* ok = new QPushButton(okCaption, this);
    ok->setObjectName("TamamButon");
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName("IptalButon");
    // With no devices the OK button stays disabled, so the dialog can only be rejected.
    ok->setEnabled(dm.CihazTable.rowCount() > 0);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(buttons);
}

} // namespace sbx::ui
