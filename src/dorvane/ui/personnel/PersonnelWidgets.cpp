#include "ui/personnel/PersonnelWidgets.h"

#include "ui/Controls.h"
#include "ui/personnel/TPerSecF.h"

#include <QBrush>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace personnel_ui {

RowsModel::RowsModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns(std::move(columns)) {}

void RowsModel::setRows(db::Rows rows) {
    beginResetModel();
    data_ = std::move(rows);
    positions.clear();
    for (const Column& c : columns)
        positions << data_.column(c.name);
    endResetModel();
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : data_.size();
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::ForegroundRole && red && red(data_, index.row()))
        return QBrush(Qt::red);
    if (role != Qt::DisplayRole)
        return {};
    const int position = positions.value(index.column(), -1);
    return position < 0 ? QVariant() : DisplayText(data_.value(index.row(), position));
}

QVariant RowsModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return columns.value(section).caption;
    return QAbstractTableModel::headerData(section, o, role);
}

QString DisplayText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return QLocale(QLocale::Turkish).toString(value.toDate(), "dd MMM yyyy ddd");
    if (value.typeId() == QMetaType::Double)
        return MoneyText(value);
    return value.toString();
}

QString MoneyText(const QVariant& value) {
    if (value.isNull())
        return {};
    return QLocale(QLocale::Turkish).toString(value.toDouble(), 'f', 2);
}

double MoneyValue(const QString& text) {
    QString t = text.trimmed();
    static const QRegularExpression thousands("^[0-9]{1,3}(\\.[0-9]{3})+$");
    if (t.contains(',') || thousands.match(t).hasMatch())
        t = t.remove('.').replace(',', '.');
    return QLocale::c().toDouble(t);
}

CodeListBox::CodeListBox(TDmod& dm, personnel::CodeList list, QWidget* parent)
    : QComboBox(parent), dm(dm), list(list) {
    ui::MakeNamesReadable(this);
}

void CodeListBox::reload() {
    const QString chosen = currentText();
    clear();
    addItem(QString());
    addItems(personnel::CodeNames(dm, list));
    setName(chosen);
}

void CodeListBox::setName(const QString& name) {
    const int i = findText(name, Qt::MatchExactly);
    setCurrentIndex(i < 0 ? 0 : i);
}

void CodeListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Space ||
        event->key() == Qt::Key_Delete) {
        setCurrentIndex(0);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CodeListBoxes::create(TDmod& dm, QWidget* parent, QGridLayout* grid, int firstRow,
                           const std::array<QString, 6>& captions, bool load) {
    std::array<ShownCodeList, 6> shown;
    for (int i = 0; i < 6; ++i)
        shown[i] = {personnel::CodeList(i), captions[i]};
    create(dm, parent, grid, firstRow, shown, load);
}

void CodeListBoxes::create(TDmod& dm, QWidget* parent, QGridLayout* grid, int firstRow,
                           const std::array<ShownCodeList, 6>& shown, bool load) {
    for (int row = 0; row < 6; ++row) {
        CodeListBox*& box = boxes[size_t(shown[row].list)];
        box = new CodeListBox(dm, shown[row].list, parent);
        if (load)
            box->reload();
        grid->addWidget(new QLabel(shown[row].caption, parent), firstRow + row, 0);
        grid->addWidget(box, firstRow + row, 1);
    }
}

std::array<QString, 6> CodeListBoxes::names() const {
    std::array<QString, 6> n;
    for (int i = 0; i < 6; ++i)
        n[i] = boxes[i]->name();
    return n;
}

void CodeListBoxes::clear() {
    for (CodeListBox* b : boxes)
        b->setCurrentIndex(0);
}

namespace {

void fitFiveDigits(QLineEdit* box) {
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance("0000000") + 16);
}

} // namespace

// No input mask: a mask whose blank is the digit 0 drops every typed 0 from the text read.
QLineEdit* MakeCardRangeInput(QWidget* parent) {
    QLineEdit* input = MakeCardNumberBox(parent);
    input->setPlaceholderText("00000");
    return input;
}

QLineEdit* MakeCardNumberBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setMaxLength(5);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), box));
    fitFiveDigits(box);
    return box;
}

QWidget* WithCardPicker(TDmod& dm, QLineEdit* input, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(input);
    auto* pick = new QToolButton(box);
    pick->setText("...");
    row->addWidget(pick);
    row->addStretch();
    QObject::connect(pick, &QToolButton::clicked, box, [&dm, input, box] {
        const QString card = TPerSecF::pickCard(dm, box);
        if (!card.isEmpty())
            input->setText(card);
    });
    return box;
}

} // namespace personnel_ui
