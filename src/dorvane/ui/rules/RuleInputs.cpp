#include "ui/rules/RuleInputs.h"
#include "ui/Controls.h"

#include "common/Conversion.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace ui::rules {

namespace {

QLineEdit* maskedBox(QWidget* parent, const char* name, const QString& mask) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(mask);
    box->setMinimumWidth(56);
    box->setMaximumWidth(80);
    return box;
}

QString filled(const QLineEdit* box) {
    return box->displayText().replace('_', '0');
}

} // namespace

QLineEdit* MakeClockBox(QWidget* parent, const char* name) {
    return maskedBox(parent, name, "00:00;_");
}

QLineEdit* MakeDurationBox(QWidget* parent, const char* name, int hourDigits) {
    return maskedBox(parent, name, QString(hourDigits, '0') + ":00;_");
}

QLineEdit* MakeNumberBox(QWidget* parent, const char* name, int digits) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(digits);
    box->setValidator(new QIntValidator(0, int(std::pow(10, digits)) - 1, box));
    box->setMaximumWidth(60);
    return box;
}

bool IsBlankMask(const QLineEdit* box) {
    return box->text().remove(':').trimmed().isEmpty();
}

int ClockMinutes(const QLineEdit* box) {
    return std::max(0, ClockTextToMinutes(filled(box)));
}

void SetClock(QLineEdit* box, int minutes) {
    box->setText(MinutesToClockText(minutes));
}

int DurationMinutes(const QLineEdit* box) {
    return std::max(0, HourTextToMinutes(filled(box)));
}

void SetDuration(QLineEdit* box, int minutes) {
    box->setText(MinutesToHourText(minutes));
}

int NumberOf(const QLineEdit* box) {
    return box->text().trimmed().toInt();
}

NameChoice::NameChoice(QWidget* parent, const char* name) : QComboBox(parent) {
    setObjectName(name);
    setEditable(false);
    setMinimumContentsLength(14);
}

void NameChoice::setNames(const QStringList& names) {
    const QString current = currentText();
    clear();
    addItems(names);
    choose(current);
}

void NameChoice::choose(const QString& name) {
    setCurrentIndex(name.isEmpty() ? -1 : findText(name));
}

void NameChoice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Space ||
        event->key() == Qt::Key_Delete) {
        setCurrentIndex(-1);
        return;
    }
    QComboBox::keyPressEvent(event);
}

QTableWidget* MakeGrid(QWidget* parent, const char* name, const QStringList& titles) {
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    ui::FitColumnsToContent(grid);
    return grid;
}

void SetGridRow(QTableWidget* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

} // namespace ui::rules
