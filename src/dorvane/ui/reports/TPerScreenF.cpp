#include "ui/reports/TPerScreenF.h"

#include "reports/PersonList.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kRowsPerColumn = 13;
}

TPerScreenF::TPerScreenF(const QString& optionsFile, QWidget* parent)
    : QDialog(parent), optionsFile(optionsFile) {
    setWindowTitle("Görüntü Ayarları");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto& options = reports::PersonListScreenOptions();
    const QStringList hidden = reports::HiddenScreenColumns(optionsFile);
    for (int i = 0; i < int(options.size()); ++i) {
        auto* box = new QCheckBox(options[i].caption, this);
        box->setChecked(!hidden.contains(options[i].key, Qt::CaseInsensitive));
        grid->addWidget(box, i % kRowsPerColumn, i / kRowsPerColumn);
        checks.push_back(box);
    }
    layout->addLayout(grid);
    ui::AddButtonRow(this, layout,
                     {{"K&aydet", [this] { save(); }},
                      {"Tü&münü Seç", [this] { checkAll(); }},
                      {"İp&tal", [this] { reject(); }}});
}

void TPerScreenF::save() {
    const auto& options = reports::PersonListScreenOptions();
    std::vector<std::pair<QString, bool>> shown;
    for (int i = 0; i < int(options.size()); ++i)
        shown.emplace_back(options[i].key, checks[i]->isChecked());
    if (ui::Guarded(this, [&] { reports::WriteScreenColumns(optionsFile, shown); }))
        accept();
}

void TPerScreenF::checkAll() {
    for (QCheckBox* box : checks)
        box->setChecked(true);
}
