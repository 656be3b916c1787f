#pragma once

#include "db/TDmod.h"

#include <QDate>
#include <QString>

#include <utility>

// The persons of the main window and of the card picker.
namespace gatrova {

enum class SearchField { Card, Name, Surname };            // "Kart No", "Ad", "Soyad"
enum class PersonOrder { Card, NameSurname, SurnameName }; // "Kart No", "Ad Soyad", "Soyad Ad"

// kimlik rows whose searched field starts with the text, in the order.
db::Rows PersonList(TDmod& dm, SearchField field, const QString& text, PersonOrder order);

// The pay period that holds today, else the current month.
std::pair<QDate, QDate> DefaultRange(TDmod& dm, const QDate& today = QDate::currentDate());

enum class PickerOrder { Number, Name, Surname, HireDate }; // PS, Ad, Soyad, IGTarih
// AD, SOYAD, PKNO, IGTARIH of the persons whose name starts with the text.
db::Rows PickerList(TDmod& dm, const QString& nameStart, PickerOrder order);

} // namespace gatrova
