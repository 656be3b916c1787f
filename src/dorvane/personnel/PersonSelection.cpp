/*
 * Keeps cards and names in two lists that every method changes together, so names()[i] always
 * belongs to cards()[i]; a card already present is refused.
 */
#include "personnel/PersonSelection.h"

namespace personnel {

bool PersonSelection::add(const QString& card, const QString& name) {
    if (cardList.contains(card))
        return false;
    cardList << card;
    nameList << name;
    return true;
}

void PersonSelection::remove(int index) {
    if (index < 0 || index >= cardList.size())
        return;
    cardList.removeAt(index);
    nameList.removeAt(index);
}

void PersonSelection::clear() {
    cardList.clear();
    nameList.clear();
}

} // namespace personnel
