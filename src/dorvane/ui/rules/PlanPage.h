#pragma once

#include "db/TDmod.h"
#include "rules/Plans.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QDateEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace ui::rules {

class NameChoice;

// One page of a plan window: a date range, a choice per weekday, the write button with its
// progress bar, and the plan's list. The same page serves the four plan tables.
class PlanPage : public QWidget {
    Q_OBJECT
public:
    // The questions before a range is written, for the holiday and the rule-set pages.
    static constexpr const char* kHolidayQuestion =
        "Seçmiş olduğunuz tarihler arasındaki tatil tanımlamalrı silinecek ve yerine seçmiş "
        "olduğunuz tatil tanımlamaları aktarılacak. İşlemi onaylıyor musunuz ?";
    static constexpr const char* kRuleSetQuestion =
        "Seçmiş olduğunuz tarihler arasındaki mesai tabolusu tanımlamaları silinecekve yerine "
        "seçmiş olduğunuz mesai tablosu tanımlamaları eklenecek. İşlemi onaylıyor musunuz ?";

    struct Texts {
        QString question;
        QString title;
        QString codeTable; // "TATIL" or "PUANBILGI"
    };

    PlanPage(TDmod& dm, Texts texts, std::function<::rules::PlanKey()> key,
             QWidget* parent = nullptr);

    void setChoices(const QStringList& names);
    void reload();
    QTableWidget* list() const { return grid; }
    QDate selectedDate() const;
    bool hasRows() const { return !rows.empty(); }

signals:
    void reloaded();

private:
    void writeClick();
    ::rules::WeeklyTemplate weeklyTemplate() const;

    TDmod& dm;
    Texts texts;
    std::function<::rules::PlanKey()> key;
    std::vector<::rules::PlanRow> rows;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    std::array<NameChoice*, 7> days{};
    QPushButton* writeButton = nullptr;
    QProgressBar* progress = nullptr;
    QTableWidget* grid = nullptr;
};

// A date as the plan lists show it: "dd mmmm yyyy dddd" in Turkish.
QString PlanDateText(const QDate& date);

} // namespace ui::rules
