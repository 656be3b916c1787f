#pragma once

#include "core/Session.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through these functions, so that the texts,
// titles and icons stay in one style and tests can answer the boxes.
namespace ui {

struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using MessageHandler =
    std::function<QMessageBox::StandardButton(QWidget* parent, const MessageRequest& request)>;

// Replaces the message boxes by a handler (tests); an empty handler restores the boxes.
void SetMessageHandler(MessageHandler handler);

QMessageBox::StandardButton ShowMessage(QWidget* parent, const MessageRequest& request);
void ShowError(QWidget* parent, const QString& title, const QString& text);
void ShowWarning(QWidget* parent, const QString& title, const QString& text);
void ShowInformation(QWidget* parent, const QString& title, const QString& text);
// A Yes/No question; true for Yes.
bool AskYesNo(QWidget* parent, const QString& title, const QString& text,
              QMessageBox::Icon icon = QMessageBox::Question);

// The right check before a guarded window or change: shows the "Yetki Kısıtlaması"
// refusal when the current user lacks the right.
bool CheckRight(Session& session, QWidget* parent, const QString& column);

// Runs the work of an event handler; a database or file error stops it and is shown in
// an error box instead of leaving the handler. Returns whether the work completed.
bool Guarded(QWidget* parent, const std::function<void()>& work);

} // namespace ui
