#include "ui/Messages.h"
#include "ui/Confirmation.h"

#include "db/TDmod.h"

#include <QAbstractButton>

#include <stdexcept>

namespace ui {

namespace {

MessageHandler& handler() {
    static MessageHandler h;
    return h;
}

// The boxes carry Turkish button texts whatever translations the system has.
void translateButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "Tamam"},
        {QMessageBox::Yes, "&Evet"},
        {QMessageBox::No, "&Hayır"},
        {QMessageBox::Cancel, "İptal"}};
    for (const auto& [button, text] : texts)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(text));
}

QMessageBox::StandardButton
showBox(QWidget* parent, const MessageRequest& r,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    // Texts keep the carriage returns of their wording; a label breaks lines at '\n'.
    const QString text = QString(r.text).replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(r.icon, r.title, text, r.buttons, parent);
    translateButtons(box);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void SetMessageHandler(MessageHandler h) {
    handler() = std::move(h);
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, const MessageRequest& request) {
    if (handler())
        return handler()(parent, request);
    return showBox(parent, request);
}

void ShowError(QWidget* parent, const QString& title, const QString& text) {
    ShowMessage(parent, {QMessageBox::Critical, title, text});
}

void ShowWarning(QWidget* parent, const QString& title, const QString& text) {
    ShowMessage(parent, {QMessageBox::Warning, title, text});
}

void ShowInformation(QWidget* parent, const QString& title, const QString& text) {
    ShowMessage(parent, {QMessageBox::Information, title, text});
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon) {
    return ShowMessage(parent, {icon, title, text, QMessageBox::Yes | QMessageBox::No}) ==
           QMessageBox::Yes;
}

bool ConfirmYesNo(QWidget* parent, const QString& title, const QString& text) {
    const MessageRequest r{QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No};
    const QMessageBox::StandardButton answer =
        handler() ? handler()(parent, r) : showBox(parent, r, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool CheckRight(Session& session, QWidget* parent, const QString& column) {
    bool granted = false;
    if (!Guarded(parent, [&] { granted = session.hasRight(column); }))
        return false;
    if (!granted)
        ShowError(parent, kRightRefusedTitle, kRightRefusedMessage);
    return granted;
}

bool Guarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const db::DbError& e) {
        ShowError(parent, "Veri Tabanı Hatası", e.text);
    } catch (const std::exception& e) {
        ShowError(parent, "Hata", QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace ui
