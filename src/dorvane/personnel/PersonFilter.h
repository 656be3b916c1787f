#pragma once

#include "personnel/CodeLists.h"
#include "personnel/Condition.h"

#include <QDate>

#include <array>
#include <optional>

namespace personnel {

// Chosen codes of the six lists, indexed by CodeList (group, department, status, service,
// duty, company: the order in which their conditions are written).
using CodeChoice = std::array<std::optional<int>, 6>;

// Resolves the names chosen in the six lists; an empty or unknown name gives no code.
CodeChoice ResolveCodeNames(TDmod& dm, const std::array<QString, 6>& names);

enum class EmploymentState { All, Active, Left };

// A card-range input holds five digits with "0" for a blank: "00000" or an empty text is
// no number; "00012" is 12.
std::optional<int> CardInputNumber(const QString& text);

// The personnel browser's list filter: codes, employment state and card range.
struct PersonFilter {
    CodeChoice codes;
    EmploymentState state = EmploymentState::All;
    QString cardFrom; // "00000" or empty when not given
    QString cardTo;
};

// The condition the filter puts after " Where " (empty: no filter). Only one card given
// means "up to that number".
Condition FilterCondition(const PersonFilter& filter);

// The person grid of the bulk leave window: codes and the state, by card number.
QString LeavePanelQuery(const CodeChoice& codes, EmploymentState state, db::Params& params);
// The person grid of the bulk extra-earning window: codes and, when given, only persons hired
// on or before a day; by the numeric card number.
QString EarningPanelQuery(const CodeChoice& codes, const std::optional<QDate>& hiredBy,
                          db::Params& params);

// The card picker: persons whose name starts with the typed text, in the chosen order.
enum class PickerOrder { Card, Name, Surname, HireDate };
QString CardPickerQuery(const QString& nameText, PickerOrder order, db::Params& params);

} // namespace personnel
