#include "MemTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

namespace sbx::ui {

MemTableModel::MemTableModel(MemTable& table, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), table(table), columns(std::move(columns)) {
    connect(&table, &MemTable::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(&table, &MemTable::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int MemTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table.rowCount();
}

int MemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const {
    const Column& c = columns[index.column()];
    const int row = index.row();
    switch (c.kind) {
    case Column::Check:
        if (role == Qt::CheckStateRole)
            return table.intValue(row, c.field) == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Column::Secret:
        if (role == Qt::DisplayRole)
            return table.text(row, c.field).isEmpty() ? QString() : QStringLiteral("••••••");
        if (role == Qt::EditRole)
            return table.text(row, c.field);
        return {};
    case Column::Choice:
        if (role == Qt::DisplayRole) {
            const int i = table.intValue(row, c.field) - c.choiceBase;
            return i >= 0 && i < c.choices.size() ? c.choices[i] : table.text(row, c.field);
        }
        if (role == Qt::EditRole)
            return table.intValue(row, c.field);
        return {};
    case Column::Progress:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return table.intValue(row, c.field);
        return {};
    case Column::Plain:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return table.text(row, c.field);
        return {};
    }
    return {};
}

QVariant MemTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return columns[section].header;
    return {};
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column& c = columns[index.column()];
    if (c.editable && c.kind == Column::Check)
        f |= Qt::ItemIsUserCheckable;
    else if (c.editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const Column& c = columns[index.column()];
    if (c.kind == Column::Check && role == Qt::CheckStateRole) {
        table.setValue(index.row(), c.field, value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0);
        if (checkChanged)
            checkChanged(index.row());
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString().trimmed();
    table.setValue(index.row(), c.field, text.isEmpty() ? QVariant() : QVariant(text));
    return true;
}

void ColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (model->column(index.column()).kind != Column::Progress) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(1, 1, -1, -1);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = std::clamp(index.data().toInt(), 0, 100);
    bar.text = QStringLiteral("%1%").arg(index.data().toInt());
    bar.textVisible = true;
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
}

QWidget* ColumnDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const Column& c = model->column(index.column());
    if (c.kind == Column::Choice) {
        auto* box = new QComboBox(parent);
        for (int i = 0; i < c.choices.size(); ++i)
            box->addItem(c.choices[i], i + c.choiceBase);
        return box;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && c.kind == Column::Secret)
        line->setEchoMode(QLineEdit::Password);
    return editor;
}

void ColumnDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentIndex(box->findData(index.data(Qt::EditRole)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ColumnDelegate::setModelData(QWidget* editor, QAbstractItemModel* m,
                                  const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        m->setData(index, box->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, m, index);
}

QTableView* MakeGrid(MemTableModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setItemDelegate(new ColumnDelegate(model, view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setMinimumSectionSize(80);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace sbx::ui
