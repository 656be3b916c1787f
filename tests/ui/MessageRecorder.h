#pragma once

#include "ui/Messages.h"

#include <QList>
#include <QWidget>

// Answers the program's message boxes while it lives: records each box and gives the
// queued answers in turn (Ok, or No for a question, when none is queued).
class MessageRecorder {
public:
    MessageRecorder() {
        ui::SetMessageHandler([this](QWidget*, const ui::MessageRequest& request) {
            messages << request;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return request.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        });
    }
    ~MessageRecorder() { ui::SetMessageHandler({}); }

    QStringList titles() const {
        QStringList t;
        for (const ui::MessageRequest& m : messages)
            t << m.title;
        return t;
    }

    QList<ui::MessageRequest> messages;
    QList<QMessageBox::StandardButton> answers;
};

template <typename T> T* child(QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(name);
    if (!widget)
        throw std::runtime_error(std::string("no widget ") + name);
    return widget;
}
