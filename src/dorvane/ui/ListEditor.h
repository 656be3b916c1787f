#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QHBoxLayout;
class QPushButton;
class QValidator;
class QWidget;

namespace ui {

// The buttons of a list editor and its two states, shared by the editors of codes and rules.
//
// Browse: the list enabled, "K&aydet" disabled, the toggle reads "&Yeni Ekle", and
// "Tü&münü Sil", "&Sil", "&Değiştir" enabled exactly while the list has rows.
// New entry (the toggle pressed): "K&aydet" enabled, the toggle reads "İptal", the three
// other buttons and the list disabled; onStartEntry clears and focuses the fields.
// "İptal" returns to browse through onCancel, which re-reads and shows the current row.
class ListEditor : public QObject {
    Q_OBJECT
public:
    // The buttons become children of parent; the list is disabled while entering.
    ListEditor(QWidget* parent, QWidget* list);

    // The button row in the usual order, with "Kapa&t" closing the window when wanted.
    QHBoxLayout* buttonRow(bool withClose = true);

    QPushButton* deleteAllButton() const { return deleteAll; }
    QPushButton* deleteButton() const { return remove; }
    QPushButton* changeButton() const { return change; }
    QPushButton* toggleButton() const { return toggle; }
    QPushButton* saveButton() const { return save; }
    QPushButton* closeButton() const { return close; }

    bool entering() const { return inEntry; }
    void showBrowse(bool hasRows);
    void startEntry();

    std::function<void()> onStartEntry;
    std::function<void()> onCancel;
    std::function<void()> onSave; // stays in entry unless it calls showBrowse
    std::function<void()> onChange;
    std::function<void()> onDelete;
    std::function<void()> onDeleteAll;

private:
    void run(const std::function<void()>& handler);

    QWidget* window;
    QWidget* list;
    QPushButton* deleteAll;
    QPushButton* remove;
    QPushButton* change;
    QPushButton* toggle;
    QPushButton* save;
    QPushButton* close;
    bool inEntry = false;
    bool rows = false;
};

// Enter in any control of the window moves the focus to the next control and is consumed.
void MoveFocusOnEnter(QWidget* window);

// A validator that drops a typed double quote.
QValidator* NoDoubleQuote(QObject* parent);

} // namespace ui
