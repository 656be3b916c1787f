#pragma once

#include "db/TDmod.h"
#include "rules/CodeLists.h"

#include <QComboBox>

#include <optional>

class QLineEdit;

// Inputs shared by the extra earnings windows.
namespace payroll_ui {

// An amount typed as digits with one decimal separator ("." or ","), never a sign.
QLineEdit* AmountBox(QWidget* parent);
// The amount in the box; 0 when blank.
double AmountOf(const QLineEdit* box);

// The kinds by name with an empty first item: no kind chosen.
class KindBox : public QComboBox {
public:
    KindBox(TDmod& dm, QWidget* parent);
    // The chosen kind as stored now; none when no kind is chosen or it no longer exists.
    std::optional<rules::ExtraKind> kind() const;

private:
    TDmod& dm;
};

} // namespace payroll_ui
