#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Every message box of the collector goes through these functions so that tests can answer
// them.
namespace sbx::ui {

struct Message {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    bool question = false; // Yes/No instead of OK
};

// Answers the boxes instead of showing them (tests); an empty handler shows them again.
using MessageHandler = std::function<bool(const Message&)>;
void SetMessageHandler(MessageHandler handler);

void Inform(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);
// A Yes/No question with the title "UYARI" and the warning icon; true for Yes.
bool Confirm(QWidget* parent, const QString& text);

} // namespace sbx::ui
