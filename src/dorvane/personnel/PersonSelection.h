#pragma once

#include <QString>
#include <QStringList>

namespace personnel {

// The persons chosen in a bulk entry window: card numbers and "name surname" side by side,
// each card once, in the order they were added.
class PersonSelection {
public:
    // Adds a person unless the card is already chosen; true when added.
    bool add(const QString& card, const QString& name);
    void remove(int index);
    void clear();

    const QStringList& cards() const { return cardList; }
    const QStringList& names() const { return nameList; }
    int size() const { return int(cardList.size()); }

private:
    QStringList cardList;
    QStringList nameList;
};

} // namespace personnel
