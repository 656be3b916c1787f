#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// A box with an input mask ("99:99;0": digits, blank shown as 0). Read it with MaskedText.
QLineEdit* MaskedBox(QWidget* parent, const QString& mask, const char* objectName = nullptr);

// The value of a masked box as it shows it: where the mask's blank is a digit, every blank
// position reads as that digit (QLineEdit::text() drops them, and with them every typed 0);
// otherwise the typed characters with the mask's separators, or empty when nothing is typed.
// A box without a mask gives its text.
QString MaskedText(const QLineEdit* box);

} // namespace ui
