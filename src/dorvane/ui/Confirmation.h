#pragma once

#include <QString>

class QWidget;

namespace ui {

// A Yes/No question before a change that is hard to undo, such as a raise: Enter answers No.
// It goes through the message handler of Messages.h like every other box. True for Yes.
bool ConfirmYesNo(QWidget* parent, const QString& title, const QString& text);

} // namespace ui
