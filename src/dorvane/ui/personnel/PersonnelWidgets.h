#pragma once

#include "db/TDmod.h"
#include "personnel/CodeLists.h"
#include "personnel/PersonFilter.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <functional>

class QGridLayout;

namespace personnel_ui {

// A read-only grid model over query rows: chosen columns under their captions. Dates show
// as "dd MMM yyyy ddd" in Turkish, amounts as "#,###.00".
class RowsModel : public QAbstractTableModel {
public:
    struct Column {
        QString name;    // query column
        QString caption; // grid header
    };
    RowsModel(QList<Column> columns, QObject* parent = nullptr);

    void setRows(db::Rows rows);
    const db::Rows& rows() const { return data_; }
    QVariant value(int row, const QString& column) const { return data_.value(row, column); }
    // Rows for which the predicate holds are drawn in red.
    void setRedRows(std::function<bool(const db::Rows&, int)> predicate) {
        red = std::move(predicate);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<Column> columns;
    QList<int> positions;
    db::Rows data_;
    std::function<bool(const db::Rows&, int)> red;
};

QString DisplayText(const QVariant& value);
QString MoneyText(const QVariant& value); // "#,###.00", blank for null
// An amount typed or shown as "30.000,00"; a plain "30000.50" is read too. 0 when unreadable.
double MoneyValue(const QString& text);

// A list of the names of one code table with an empty first item (filled by reload());
// Backspace, Space and Delete clear the choice.
class CodeListBox : public QComboBox {
public:
    CodeListBox(TDmod& dm, personnel::CodeList list, QWidget* parent = nullptr);
    void reload();
    QString name() const { return currentText(); }
    void setName(const QString& name);
    personnel::CodeList codeList() const { return list; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDmod& dm;
    personnel::CodeList list;
};

// One of the six code lists as a window shows it.
struct ShownCodeList {
    personnel::CodeList list;
    QString caption;
};

// The six code lists, kept in the order group, department, status, service, duty, company and
// laid out one under the other with their captions; filled at once unless load is false.
struct CodeListBoxes {
    std::array<CodeListBox*, 6> boxes{};
    // Captions in the kept order; shown in that order too.
    void create(TDmod& dm, QWidget* parent, QGridLayout* grid, int firstRow,
                const std::array<QString, 6>& captions, bool load = true);
    // Shown in the order given.
    void create(TDmod& dm, QWidget* parent, QGridLayout* grid, int firstRow,
                const std::array<ShownCodeList, 6>& shown, bool load = true);
    std::array<QString, 6> names() const;
    void clear();
};

// A bound of a card range: at most five digits, kept exactly as typed or picked; an empty box
// (shown as "00000") gives no bound.
QLineEdit* MakeCardRangeInput(QWidget* parent);
// A card input of at most five digits that starts empty.
QLineEdit* MakeCardNumberBox(QWidget* parent);
QWidget* WithCardPicker(TDmod& dm, QLineEdit* input, QWidget* parent);

} // namespace personnel_ui
