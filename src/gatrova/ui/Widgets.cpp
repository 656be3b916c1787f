#include "gatrova/ui/Widgets.h"

#include "reports/ValueFormat.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>

#include <algorithm>

namespace gatrova_ui {

QLineEdit* ClockEdit(QWidget* parent, const char* objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setInputMask("99:99;_");
    edit->setMaximumWidth(70);
    return edit;
}

QString ClockText(const QLineEdit* edit) {
    return edit->displayText();
}

void SetClockText(QLineEdit* edit, const QString& text) {
    edit->setText(text == "__:__" ? QString() : text);
}

namespace {

const char* const kNumberColumns = "numberColumns";

} // namespace

QTableWidget* Grid(QWidget* parent, const QStringList& titles, const char* objectName,
                   const QList<int>& numberColumns) {
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(objectName);
    grid->setProperty(kNumberColumns, QVariant::fromValue(numberColumns));
    grid->setWordWrap(false);
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void FillGrid(QTableWidget* grid, int rows, const std::function<QStringList(int row)>& cells) {
    const int current = grid->currentRow();
    const QSignalBlocker block(grid);
    const auto numberColumns = grid->property(kNumberColumns).value<QList<int>>();
    grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const QStringList texts = cells(r);
        for (int c = 0; c < texts.size() && c < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (numberColumns.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();
    if (rows > 0)
        grid->setCurrentCell(std::clamp(current, 0, rows - 1), 0);
}

QString DayText(const QVariant& date) {
    if (date.isNull())
        return QString();
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(date.toDate(), "dd MMM yyyy ddd");
}

QString MoneyText(const QVariant& amount) {
    return reports::FormatNumber(amount.toDouble(), QString::fromUtf8("#,##0.00;;\u00A0"));
}

} // namespace gatrova_ui
