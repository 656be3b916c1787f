#include "ui/ListEditor.h"

#include "ui/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QValidator>
#include <QWidget>

namespace ui {

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (qobject_cast<QPushButton*>(watched))
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

class DoubleQuoteFilter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const int before = input.size();
        input.remove('"');
        pos -= before - int(input.size());
        return Acceptable;
    }
};

} // namespace

ListEditor::ListEditor(QWidget* parent, QWidget* list)
    : QObject(parent), window(parent), list(list),
      deleteAll(makeButton(parent, "tumunuSilButton", "Tü&münü Sil")),
      remove(makeButton(parent, "silButton", "&Sil")),
      change(makeButton(parent, "degistirButton", "&Değiştir")),
      toggle(makeButton(parent, "yeniEkleButton", "&Yeni Ekle")),
      save(makeButton(parent, "kaydetButton", "K&aydet")),
      close(makeButton(parent, "kapatButton", "Kapa&t")) {
    connect(deleteAll, &QPushButton::clicked, this, [this] { run(onDeleteAll); });
    connect(remove, &QPushButton::clicked, this, [this] { run(onDelete); });
    connect(change, &QPushButton::clicked, this, [this] { run(onChange); });
    connect(save, &QPushButton::clicked, this, [this] { run(onSave); });
    connect(toggle, &QPushButton::clicked, this, [this] {
        if (inEntry) {
            showBrowse(rows);
            run(onCancel);
        } else {
            startEntry();
        }
    });
    connect(close, &QPushButton::clicked, parent, &QWidget::close);
    showBrowse(false);
}

QHBoxLayout* ListEditor::buttonRow(bool withClose) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {deleteAll, remove, change, toggle, save})
        row->addWidget(b);
    close->setVisible(withClose);
    if (withClose)
        row->addWidget(close);
    return row;
}

void ListEditor::showBrowse(bool hasRows) {
    inEntry = false;
    rows = hasRows;
    toggle->setText("&Yeni Ekle");
    save->setEnabled(false);
    for (QPushButton* b : {deleteAll, remove, change})
        b->setEnabled(hasRows);
    if (list)
        list->setEnabled(true);
}

void ListEditor::startEntry() {
    inEntry = true;
    toggle->setText("İptal");
    save->setEnabled(true);
    for (QPushButton* b : {deleteAll, remove, change})
        b->setEnabled(false);
    if (list)
        list->setEnabled(false);
    run(onStartEntry);
}

void ListEditor::run(const std::function<void()>& handler) {
    if (handler)
        Guarded(window, handler);
}

void MoveFocusOnEnter(QWidget* window) {
    auto* filter = new EnterMovesFocus(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        w->installEventFilter(filter);
}

QValidator* NoDoubleQuote(QObject* parent) {
    return new DoubleQuoteFilter(parent);
}

} // namespace ui
