#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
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

namespace {

// A typed date is taken as typed or refused. The platform's date edit fills each section as it
// is typed into and keeps the other sections of the old date, so a date typed over the whole
// text came out mixed with the old one. Here typing replaces the text from the selection (all
// of it after select-all) or the cursor to the end, a digit after a whole day or month brings
// its dot, and once the year has four digits, or on Enter or on leaving the box, the text must
// read as a date d.m.yyyy; else a message says so and the date shown before comes back.
// Escape drops what was typed; arrow keys and the calendar work as before.
class TypedDateEdit : public QDateEdit {
public:
    TypedDateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
        connect(this, &QDateEdit::dateChanged, this, [this] { typing = false; });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString text = event->text();
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && text.size() == 1 && (text[0].isDigit() || (typing && isDot(text[0])))) {
            type(text[0]);
            event->accept();
            return;
        }
        if (typing && !typingKey(event, plain && !text.isEmpty() && text[0].isPrint())) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        if (typing)
            finishTyping();
        QDateEdit::focusOutEvent(event);
    }

    // While typing the text is ours; the platform's reading of it is not asked.
    QValidator::State validate(QString& text, int& pos) const override {
        return typing ? QValidator::Intermediate : QDateEdit::validate(text, pos);
    }

private:
    static bool isDot(QChar c) { return c == '.' || c == '/' || c == '-' || c == ','; }

    // A key other than a digit or a dot while typing: false when it ends here, true when the
    // date edit is to have it too.
    bool typingKey(QKeyEvent* event, bool printable) {
        if (printable)
            return false; // neither a digit nor a dot: ignored
        if (event->matches(QKeySequence::SelectAll)) {
            stopTyping(); // to type the date again
            return true;
        }
        switch (event->key()) {
        case Qt::Key_Backspace:
            typed.chop(1);
            showTyped();
            return false;
        case Qt::Key_Escape:
            stopTyping();
            return false;
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return false;
        default: // Enter, Tab, arrows up and down: the typed date first, then the key
            return finishTyping();
        }
    }

    void type(QChar c) {
        if (!typing) {
            const QLineEdit* line = lineEdit();
            const int from =
                line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            typed = line->text().left(from);
            if (typed.size() >= displayFormat().size())
                typed.clear();
            typing = true;
        }
        const QStringList parts = typed.split('.');
        if (isDot(c)) {
            if (parts.size() < 3 && !parts.last().isEmpty())
                typed += '.';
        } else if (parts.size() < 3 && parts.last().size() == 2) {
            typed += QString('.') + c;
        } else if (parts.size() < 3 || parts.last().size() < 4) {
            typed += c;
        }
        showTyped();
        const QStringList now = typed.split('.');
        if (now.size() == 3 && now.last().size() == 4)
            finishTyping();
    }

    void showTyped() {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(int(typed.size()));
    }

    // Takes the typed date or refuses it; false when refused.
    bool finishTyping() {
        const QDate date = QDate::fromString(typed, "d.M.yyyy");
        const QString wrong = typed;
        stopTyping();
        if (!date.isValid() || date < minimumDate() || date > maximumDate()) {
            ShowWarning(this, "Uyarı",
                        "Girilen tarih geçerli değil: " + wrong +
                            "\nTarihi gün.ay.yıl biçiminde giriniz (örnek: 03.10.2026).");
            return false;
        }
        setDate(date);
        return true;
    }

    // Back to the date shown before typing.
    void stopTyping() {
        typing = false;
        typed.clear();
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
        lineEdit()->selectAll();
    }

    bool typing = false;
    QString typed;
};

} // namespace

QDateEdit* DateBox(QWidget* parent, const QDate& date, const char* objectName) {
    auto* box = new TypedDateEdit(date, parent);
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
