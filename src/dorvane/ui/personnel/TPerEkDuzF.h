#pragma once

#include "core/Session.h"
#include "personnel/PersonRecord.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// "Personel Bilgi Girişi": a new person or a change of the browser's person.
class TPerEkDuzF : public QDialog {
public:
    // nextCard gives the card after the given one in the browser's list (empty at the end),
    // for serial changes.
    TPerEkDuzF(Session& session, std::function<QString(const QString&)> nextCard,
               QWidget* parent = nullptr);

    void startNew();
    void startEdit(const QString& card);
    // The trimmed card number in the card box, for the browser to move to.
    QString cardNumber() const;

private:
    struct Input;
    void buildInputs();
    QWidget* addInput(const Input& in, QWidget* page);
    void clearInputs();
    void showRecord(const personnel::PersonValues& p);
    QVariant inputValue(const QString& column, QWidget* input) const;
    personnel::PersonValues readInputs();
    void save();
    void deriveHourlyWage();
    void choosePhoto();
    void clearPhoto();
    void pickPlace(const QString& column);

    Session& session;
    std::function<QString(const QString&)> nextCard;
    QString currentCard; // empty in new mode
    QHash<QString, QWidget*> inputs;
    QHash<QString, QCheckBox*> dateTicks;
    // Per input, the value of the record shown and what the input read right after.
    struct Shown {
        QVariant stored;
        QVariant shown;
    };
    QHash<QString, Shown> shown;
    QLabel* photo = nullptr;
    personnel::PhotoChange photoChange;
    QCheckBox* serial = nullptr;
};
