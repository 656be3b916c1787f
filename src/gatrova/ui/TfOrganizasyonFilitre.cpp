#include "gatrova/ui/TfOrganizasyonFilitre.h"

#include "ui/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace gatrova;

TfOrganizasyonFilitre::TfOrganizasyonFilitre(TDmod& dm, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Organizasyon Listesi Filitreleme");
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kOrgListCount; ++i) {
        const auto which = OrgList(i);
        auto* box = new QGroupBox(OrgListCaption(which), this);
        auto* inner = new QVBoxLayout(box);
        lists[i] = new QListWidget(box);
        inner->addWidget(lists[i]);
        grid->addWidget(box, i / 3, i % 3);
        ui::Guarded(this, [&] {
            // The table name is one of six fixed words, never a value from outside.
            const db::Rows rows =
                dm.select("select kod, ad from " + OrgListTable(which) + " order by ad");
            for (int r = 0; r < rows.size(); ++r) {
                auto* item = new QListWidgetItem(rows.value(r, 1).toString(), lists[i]);
                item->setData(Qt::UserRole, rows.value(r, 0));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        });
    }
    layout->addLayout(grid, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("Tamam", this);
    auto* cancel = new QPushButton("İptal", this);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

OrgFilter TfOrganizasyonFilitre::filter() const {
    OrgFilter f;
    for (int i = 0; i < kOrgListCount; ++i)
        for (int r = 0; r < lists[i]->count(); ++r)
            if (lists[i]->item(r)->checkState() == Qt::Checked)
                f.codes[i] << lists[i]->item(r)->data(Qt::UserRole).toInt();
    return f;
}

void TfOrganizasyonFilitre::Edit(TDmod& dm, QWidget* parent, OrgFilter& stored) {
    TfOrganizasyonFilitre window(dm, parent);
    if (window.exec() != QDialog::Accepted)
        return;
    const OrgFilter chosen = window.filter();
    if (!chosen.empty())
        stored = chosen;
}
