/*
 * Sends every information, error and yes/no box through one show function. That function passes
 * the Message to the handler installed with SetMessageHandler when one is set, and otherwise runs
 * a modal QMessageBox on the parent.
 */
#include "Messages.h"

#include <QApplication>

namespace sbx::ui {
namespace {

MessageHandler& handler() {
    // Function-local static: it is created on first use and stays empty until SetMessageHandler
    // stores something in it.
    static MessageHandler h;
    return h;
}

bool show(QWidget* parent, const Message& m) {
    if (handler())
        return handler()(m);
    QMessageBox box(m.icon, m.title, m.text,
                    m.question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    // With No as the default button, pressing Enter on a question declines it.
    if (m.question)
        box.setDefaultButton(QMessageBox::No);
    // OK-only boxes always yield false here.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void SetMessageHandler(MessageHandler h) {
    handler() = std::move(h);
}

void Inform(QWidget* parent, const QString& text) {
    show(parent, {QMessageBox::Information, QApplication::applicationDisplayName(), text, false});
}

void ShowError(QWidget* parent, const QString& text) {
    show(parent, {QMessageBox::Critical, QStringLiteral("Hata"), text, false});
}

bool Confirm(QWidget* parent, const QString& text) {
    return show(parent, {QMessageBox::Warning, QStringLiteral("UYARI"), text, true});
}

} // namespace sbx::ui
