#include "ui/reports/TPLDuzenleF.h"

#include "attendance/EntryExitExport.h"
#include "ui/Messages.h"
#include "ui/SpreadsheetFile.h"
#include "ui/reports/ReportRunner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace reports;

TPLDuzenleF::TPLDuzenleF(Settings& settings, const QString& optionsFile, const db::Rows& rows,
                         ListGrouping grouping, std::vector<int> shownColumns, QWidget* parent)
    : QDialog(parent), settings(settings), optionsFile(optionsFile), rows(rows), grouping(grouping),
      shownColumns(std::move(shownColumns)) {
    setWindowTitle("Personel Listesi Düzenleme");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTitleBox());
    layout->addWidget(buildFieldsBox());
    layout->addWidget(buildPageBox());
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
    };
    button("&Ayarları Kaydet", [this] { ui::Guarded(this, [this] { saveSettings(); }); });
    button("Ö&nizleme", [this] { run(false); });
    button("&Yazdır", [this] { run(true); });
    button("Aktar", [this] { exportList(); });
    button("Kapa&t", [this] { close(); });
    layout->addLayout(row);
    setReportLayout(ReadPersonListLayout(optionsFile));
}

QWidget* TPLDuzenleF::buildTitleBox() {
    auto* box = new QGroupBox(" Rapor Başlığı ", this);
    auto* row = new QHBoxLayout(box);
    title = new QComboBox(box);
    title->setEditable(true);
    title->addItems({"Personel Listesi", "İşten Ayrılan Personeller"});
    row->addWidget(title, 1);
    auto* font = new QPushButton("Yazı Tipi Ayarları", box);
    auto* colour = new QPushButton("Zemin Rengi", box);
    connect(font, &QPushButton::clicked, this, [this] { chooseFont(); });
    connect(colour, &QPushButton::clicked, this, [this] { chooseColour(); });
    row->addWidget(font);
    row->addWidget(colour);
    return box;
}

QWidget* TPLDuzenleF::buildFieldsBox() {
    auto* box = new QGroupBox(" Gösterilecek Alanlar ", this);
    auto* grid = new QGridLayout(box);
    QStringList captions;
    for (const PrintableField& f : PrintableFields())
        captions << f.caption;
    grid->addWidget(new QLabel("Başlangıç", box), 0, 2);
    grid->addWidget(new QLabel("Genişlik", box), 0, 3);
    for (int n = 0; n < 10; ++n) {
        FieldRow& f = fields[n];
        f.checked = new QCheckBox("Alan " + QString::number(n + 1), box);
        f.field = new QComboBox(box);
        f.field->addItems(captions);
        f.left = new QLineEdit(box);
        f.width = new QLineEdit(box);
        for (QLineEdit* e : {f.left, f.width}) {
            e->setValidator(new QIntValidator(0, 9999, e));
            e->setMaximumWidth(70);
        }
        f.alignment = new QComboBox(box);
        f.alignment->addItems({"Sağa Dayalı", "Sola Dayalı", "Ortalı"});
        grid->addWidget(f.checked, n + 1, 0);
        grid->addWidget(f.field, n + 1, 1);
        grid->addWidget(f.left, n + 1, 2);
        grid->addWidget(f.width, n + 1, 3);
        grid->addWidget(f.alignment, n + 1, 4);
    }
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* TPLDuzenleF::buildPageBox() {
    auto* box = new QGroupBox(" Sayfa Şekli ", this);
    auto* row = new QHBoxLayout(box);
    orientation = new QButtonGroup(box);
    auto* portrait = new QRadioButton("Dikey", box);
    auto* landscape = new QRadioButton("Yatay", box);
    orientation->addButton(portrait, 0);
    orientation->addButton(landscape, 1);
    rowLines = new QCheckBox("Satır Çizgileri", box);
    colLines = new QCheckBox("Kolon Çizgileri", box);
    for (QWidget* w : std::initializer_list<QWidget*>{portrait, landscape, rowLines, colLines})
        row->addWidget(w);
    row->addStretch();
    return box;
}

void TPLDuzenleF::setReportLayout(const PersonListLayout& l) {
    current = l;
    title->setCurrentText(l.caption);
    for (int n = 0; n < 10; ++n) {
        const PlacedField& p = l.fields[n];
        fields[n].checked->setChecked(p.checked);
        fields[n].field->setCurrentIndex(p.field);
        fields[n].left->setText(p.left);
        fields[n].width->setText(p.width);
        fields[n].alignment->setCurrentIndex(p.alignment);
    }
    orientation->button(l.portrait ? 0 : 1)->setChecked(true);
    rowLines->setChecked(l.rowLines);
    colLines->setChecked(l.colLines);
    showTitleStyle();
}

PersonListLayout TPLDuzenleF::reportLayout() const {
    PersonListLayout l = current;
    l.caption = title->currentText();
    for (int n = 0; n < 10; ++n) {
        PlacedField& p = l.fields[n];
        p.checked = fields[n].checked->isChecked();
        p.field = fields[n].field->currentIndex();
        p.left = fields[n].left->text();
        p.width = fields[n].width->text();
        p.alignment = fields[n].alignment->currentIndex();
    }
    l.portrait = orientation->checkedId() == 0;
    l.rowLines = rowLines->isChecked();
    l.colLines = colLines->isChecked();
    return l;
}

void TPLDuzenleF::showTitleStyle() {
    QFont font(current.fontName, current.captionFontSize);
    title->setFont(font);
    title->setStyleSheet(
        QString("QComboBox { color: %1; background: %2; }")
            .arg(current.captionFontColor.name(), current.captionBackColor.name()));
}

void TPLDuzenleF::chooseFont() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, QFont(current.fontName, current.captionFontSize),
                                            this, "Yazı Tipi Ayarları");
    if (!ok)
        return;
    current.fontName = font.family();
    current.captionFontSize = font.pointSize();
    showTitleStyle();
}

void TPLDuzenleF::chooseColour() {
    const QColor colour = QColorDialog::getColor(current.captionBackColor, this, "Zemin Rengi");
    if (!colour.isValid())
        return;
    current.captionBackColor = colour;
    showTitleStyle();
}

void TPLDuzenleF::saveSettings() {
    WritePersonListLayout(reportLayout(), optionsFile);
}

ReportDefinition TPLDuzenleF::definition() const {
    return TRPListF(reportLayout(), grouping);
}

void TPLDuzenleF::run(bool print) {
    ui::Guarded(this, [&] {
        ReportInput input;
        input.rows = rows;
        reports_ui::RunBuiltReport(this, settings, definition(), std::move(input),
                                   print ? reports_ui::Output::Print : reports_ui::Output::Preview);
    });
}

void TPLDuzenleF::preview() {
    run(false);
}

void TPLDuzenleF::print() {
    run(true);
}

bool TPLDuzenleF::exportTo(const QString& file) {
    return WritePersonListSheet(rows, shownColumns, file);
}

void TPLDuzenleF::exportList() {
    const QString chosen =
        QFileDialog::getSaveFileName(this, {}, "Perlist.xls", "Microsft Excel Dosyası (*.xls)");
    if (chosen.isEmpty())
        return;
    const QString file = attendance::SpreadsheetFileName(chosen);
    ui::ReportSpreadsheetFile(this, file, exportTo(file));
}
