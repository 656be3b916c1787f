#include "zk-collector/ui/Prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace zkui {

namespace {

bool showBox(QWidget* parent, const Prompt& p) {
    if (p.question)
        return QMessageBox::question(parent, p.title, p.text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    QMessageBox::information(parent, p.title, p.text);
    return true;
}

QString chooseWithDialog(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QString(), folder);
}

PromptHandler& promptHandler() {
    static PromptHandler handler = showBox;
    return handler;
}

FileChooser& fileChooser() {
    static FileChooser chooser = chooseWithDialog;
    return chooser;
}

} // namespace

void SetPromptHandler(PromptHandler handler) {
    promptHandler() = handler ? std::move(handler) : PromptHandler(showBox);
}

void SetFileChooser(FileChooser chooser) {
    fileChooser() = chooser ? std::move(chooser) : FileChooser(chooseWithDialog);
}

void Inform(QWidget* parent, const QString& text, const QString& title) {
    promptHandler()(parent, {title, text, false});
}

bool Ask(QWidget* parent, const QString& title, const QString& text) {
    return promptHandler()(parent, {title, text, true});
}

QString ChooseFile(QWidget* parent, const QString& folder) {
    return fileChooser()(parent, folder);
}

} // namespace zkui
