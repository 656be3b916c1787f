#include "ui/Controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

namespace {

class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Widest a fitted column gets; longer texts are elided and the user can widen the column.
constexpr int kWidestFittedColumn = 360;
// Rows measured for a column's width beyond those on screen.
constexpr int kMeasuredRows = 300;

// Two pixels above and below the font's line.
class RoomyRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), option.fontMetrics.height() + 4));
        return size;
    }
};

class ColumnFitter : public QObject {
public:
    static constexpr const char* kName = "columnFitter";

    // A child of the header, so that it goes before the grid's own model, which a dying
    // QTableWidget still resets.
    explicit ColumnFitter(QTableView* grid) : QObject(grid->horizontalHeader()), grid(grid) {
        setObjectName(kName);
        grid->setWordWrap(false);
        grid->horizontalHeader()->setResizeContentsPrecision(kMeasuredRows);
        // Only a drag or a double click on a section edge counts: the header also resizes a
        // stretched last section by itself whenever the grid changes size.
        grid->horizontalHeader()->viewport()->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
            if (!fitting && mouseOnHeader)
                resizedByUser.insert(column);
        });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick)
            mouseOnHeader = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            mouseOnHeader = false;
        return false;
    }

    void follow(QAbstractItemModel* newModel) {
        if (model == newModel)
            return;
        if (model)
            disconnect(model, nullptr, this, nullptr);
        model = newModel;
        if (!model)
            return;
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fit);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fit);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fit);
        connect(model, &QAbstractItemModel::columnsInserted, this, &ColumnFitter::fit);
        // Cells set one by one are fitted once, after the last of them.
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fitLater);
    }

    void fit() {
        fitPending = false;
        if (!model)
            return;
        fitting = true;
        QHeaderView* header = grid->horizontalHeader();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (resizedByUser.contains(c) || grid->isColumnHidden(c) ||
                header->sectionResizeMode(c) != QHeaderView::Interactive)
                continue;
            const int wanted = qMax(contentWidth(c), header->sectionSizeHint(c));
            grid->setColumnWidth(c, qBound(header->minimumSectionSize(), wanted,
                                           qMax(kWidestFittedColumn, header->sectionSizeHint(c))));
        }
        fitting = false;
    }

private:
    // The grid's measure of the widest cell, which QTableView keeps to itself.
    int contentWidth(int column) const {
        return static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(column);
    }

    void fitLater() {
        if (fitPending)
            return;
        fitPending = true;
        QMetaObject::invokeMethod(this, &ColumnFitter::fit, Qt::QueuedConnection);
    }

    QTableView* grid;
    QPointer<QAbstractItemModel> model;
    QSet<int> resizedByUser;
    bool fitting = false;
    bool fitPending = false;
    bool mouseOnHeader = false;
};

} // namespace

void GiveRowsRoomForAccents(QAbstractItemView* list) {
    list->setItemDelegate(new RoomyRowDelegate(list));
}

void FitColumnsToContent(QTableView* grid) {
    auto* fitter = dynamic_cast<ColumnFitter*>(grid->horizontalHeader()->findChild<QObject*>(
        ColumnFitter::kName, Qt::FindDirectChildrenOnly));
    if (!fitter)
        fitter = new ColumnFitter(grid);
    fitter->follow(grid->model());
    fitter->fit();
}

QDateEdit* DateBox(QWidget* parent, const QDate& date, const char* objectName) {
    auto* box = new QDateEdit(date, parent);
    if (objectName)
        box->setObjectName(objectName);
    box->setDisplayFormat("dd.MM.yyyy");
    box->setCalendarPopup(true);
    return box;
}

void MakeNamesReadable(QComboBox* list) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(16);
}

QList<QPushButton*> AddButtonRow(QWidget* parent, QBoxLayout* layout,
                                 const QList<ButtonAction>& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QList<QPushButton*> made;
    for (const ButtonAction& b : buttons) {
        auto* button = new QPushButton(b.text, parent);
        QObject::connect(button, &QPushButton::clicked, parent, b.action);
        row->addWidget(button);
        made << button;
    }
    layout->addLayout(row);
    return made;
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

QLineEdit* PasswordBox(const char* objectName, int maxLength) {
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    auto* style = new StarPasswordStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(maxLength);
    return box;
}

QPixmap ProductPicture(const QSize& size, const QString& subtitle) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    p.fillRect(pixmap.rect(), sky);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(qBound(16, size.height() / 4, 110));
    title.setBold(true);
    p.setFont(title);
    const QRect upper(0, 0, size.width(), size.height() * 3 / 5);
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, "Dorvane");
    QFont small = p.font();
    small.setPixelSize(qBound(12, size.height() / 14, 30));
    small.setBold(false);
    p.setFont(small);
    const QRect lower(0, upper.bottom() + size.height() / 20, size.width(),
                      size.height() - upper.bottom());
    p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, subtitle);
    return pixmap;
}

} // namespace ui
