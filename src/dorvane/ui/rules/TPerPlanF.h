#pragma once

#include "db/TDmod.h"
#include "rules/Plans.h"

#include <QDialog>

namespace ui::rules {
class PlanPage;
}

// The personal plan of one employee ("Süreli Personel Kaydırma"): holiday types and rule sets
// that override the group's plan on their dates. Opened from the personnel window.
class TPerPlanF : public QDialog {
    Q_OBJECT
public:
    TPerPlanF(TDmod& dm, const QString& pkno, const QString& name, const QString& surname,
              QWidget* parent = nullptr);

private:
    QWidget* pageWithButtons(ui::rules::PlanPage* page, ::rules::PlanKind kind,
                             const QString& dayWhat, const QString& allWhat);

    TDmod& dm;
    QString pkno;
    QString person; // name and surname as the questions quote them
};
