#pragma once

#include "../MemTable.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

class QTableView;

#include <functional>
#include <vector>

// Grids over the in-memory tables.
namespace sbx::ui {

struct Column {
    enum Kind { Plain, Check, Progress, Secret, Choice };
    Column(QString field, QString header, Kind kind = Plain, bool editable = false,
           QStringList choices = {}, int choiceBase = 0)
        : field(std::move(field)), header(std::move(header)), kind(kind), editable(editable),
          choices(std::move(choices)), choiceBase(choiceBase) {}
    QString field;
    QString header;
    Kind kind;
    bool editable;
    QStringList choices; // Choice: names of the values choiceBase, choiceBase + 1, ...
    int choiceBase;
};

class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MemTableModel(MemTable& table, std::vector<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const Column& column(int c) const { return columns[c]; }
    MemTable& memTable() { return table; }
    // Called after a tick box of a row changed.
    std::function<void(int row)> checkChanged;

private:
    MemTable& table;
    std::vector<Column> columns;
};

// Draws Progress columns as a bar, hides Secret values and edits them hidden, and offers the
// names of Choice columns in a list.
class ColumnDelegate : public QStyledItemDelegate {
public:
    explicit ColumnDelegate(MemTableModel* model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), model(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* m,
                      const QModelIndex& index) const override;

private:
    MemTableModel* model;
};

QTableView* MakeGrid(MemTableModel* model, QWidget* parent);

} // namespace sbx::ui
