#include "ui/MaskedInput.h"

#include <QLineEdit>

#include <algorithm>

namespace ui {

QLineEdit* MaskedBox(QWidget* parent, const QString& mask, const char* objectName) {
    auto* box = new QLineEdit(parent);
    if (objectName)
        box->setObjectName(objectName);
    box->setInputMask(mask);
    return box;
}

namespace {

// The blank character of an input mask: what follows its last unescaped ';' ("99:99;0"), else
// a blank.
QChar maskBlank(const QString& mask) {
    const int separator = mask.lastIndexOf(';');
    if (separator <= 0 || separator + 1 >= mask.size() || mask.at(separator - 1) == '\\')
        return ' ';
    return mask.at(separator + 1);
}

} // namespace

QString MaskedText(const QLineEdit* box) {
    if (box->inputMask().isEmpty())
        return box->text();
    if (maskBlank(box->inputMask()).isDigit())
        return box->displayText();
    const QString typed = box->text();
    const bool anyTyped =
        std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    return anyTyped ? typed : QString();
}

} // namespace ui
