#include "ui/reports/TPerScreenF.h"

#include "reports/PersonList.h"
#include "ui/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
constexpr int kRowsPerColumn = 13;
}

TPerScreenF::TPerScreenF(const QString& optionsFile, QWidget* parent)
    : QDialog(parent), optionsFile(optionsFile) {
    setWindowTitle("Görüntü Ayarları");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QSettings ini(optionsFile, QSettings::IniFormat);
    const auto& options = reports::PersonListScreenOptions();
    for (int i = 0; i < int(options.size()); ++i) {
        auto* box = new QCheckBox(options[i].caption, this);
        box->setChecked(ini.value(QString("PerListScreen/") + options[i].key, true).toBool());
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
    QSettings ini(optionsFile, QSettings::IniFormat);
    const auto& options = reports::PersonListScreenOptions();
    for (int i = 0; i < int(options.size()); ++i)
        ini.setValue(QString("PerListScreen/") + options[i].key, checks[i]->isChecked());
    ini.sync();
    accept();
}

void TPerScreenF::checkAll() {
    for (QCheckBox* box : checks)
        box->setChecked(true);
}
