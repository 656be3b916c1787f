#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zkui {

// The collector's message boxes and file choice in one place, so that a test can answer them.
struct Prompt {
    QString title;
    QString text;
    bool question = false; // Yes/No; otherwise an information box
};
using PromptHandler = std::function<bool(QWidget* parent, const Prompt& prompt)>;
using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;

void SetPromptHandler(PromptHandler handler);
void SetFileChooser(FileChooser chooser);

void Inform(QWidget* parent, const QString& text, const QString& title = "zk-collector");
bool Ask(QWidget* parent, const QString& title, const QString& text);
QString ChooseFile(QWidget* parent, const QString& folder);

} // namespace zkui
